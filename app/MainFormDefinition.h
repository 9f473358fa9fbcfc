#pragma once

#include "FormDefinition.h"

// The main window's definition: the photograph with its nine circles, the
// four option panels with their contents, the main menu and the support
// component.
const FormDefinition &mainFormDefinition();
