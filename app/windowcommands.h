// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"

namespace zlv {

// Every command of the command line, as the window program runs them: the
// printed page, the fetch of an address and the sync besides the rest.
cli::Capabilities windowProgramCapabilities();

} // namespace zlv
