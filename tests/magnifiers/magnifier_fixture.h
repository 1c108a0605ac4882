// Headless magnifier scenes on a hand-stepped clock, with one-finger drags in design points.
#pragma once
#include "support/screen_fixture.h"

using MagnifierFixture = ScreenFixture;
