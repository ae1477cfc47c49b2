// tests/window/window_support.h — small helpers shared by the window host's tests.
#pragma once

#include "support/read_file.h"
#include "support/temp_folder.h"
