/*
 * Defines the process-wide state object, starting from its header's default values.
 */
#include "host/host_state.h"

HostState host;
