// Entry points shared by the Android glue and the desktop host, so both start the game
// the same way.
#pragma once

// The rendering surface was created with this size in pixels. The first call sizes the
// view, creates the one application object and runs the launch hook; later calls only
// reload the GPU state (the surface was recreated).
void mivolune_surface_created(int width, int height);
