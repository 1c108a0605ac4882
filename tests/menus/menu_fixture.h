// Title and phase selection screens, headless.
#pragma once
#include "support/screen_fixture.h"

using MenuFixture = ScreenFixture;
