// The version that the About box and --version show.
#pragma once

#define PELLANVORTIX_VERSION "1.5"
