// What the main window does to the sound stream, shared with the other host code that needs it.
#pragma once

// After a menu or a modal dialog closes: unmute, unless the user has muted the sound.
void resume_sound();
// The wave output finished a buffer: queue the next one and count the played buffer.
void on_wave_buffer_done();
