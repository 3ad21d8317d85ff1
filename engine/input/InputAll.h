#pragma once
// The input service in one include.
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSource.h"
#include "engine/input/Key.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/Touch.h"
