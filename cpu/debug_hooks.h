// What a debugger hears from the processor it runs (Z80::execute_debugged): the start of each
// grant of cycles and the end of each pass of the execution loop, where it may stop the
// processor before the next instruction.
#pragma once

class Z80DebugHooks {
public:
    // A grant begins: a new line's, or the rest of one that was stopped.
    virtual void grant_starting() = 0;
    // After a pass: instruction_ran is false for a pass that only waited for the horizontal
    // blank (it may have accepted an interrupt all the same). True stops the processor here;
    // the cycles not yet run stay for Z80::resume_debugged.
    virtual bool after_pass(bool instruction_ran) = 0;

protected:
    ~Z80DebugHooks() = default;
};
