// Android's input as the Java side forwards it (GameRenderer.nativeTouch, nativeKeyDown),
// into the director's queues. Called on the rendering thread; everything is checked,
// since nothing from Java is trusted.
//
// Touches: one call per pointer, `action` being MotionEvent.getActionMasked() (0 down,
// 1 up, 2 move, 3 cancel, 5 pointer down, 6 pointer up; a move comes for each pointer
// that moved), `pointerId` MotionEvent.getPointerId(), (x, y) in surface pixels with the
// origin at the top left, y down. Each becomes a touch set holding that one touch (its
// id the pointer id), queued for the next frame as the host's touches are; the director
// converts it into design points and each layer into its own space, through the running
// scene's scale (ScaleMyView's) too, and handlers take the set's first touch.
//
// What is refused, with a log line: an unknown action (a raw getAction() with pointer
// index bits too), a pointer id outside 0..31, a move or an up of a pointer that is not
// down, a second down of one that is, non-finite coordinates on a down or a move. An up
// or a cancel with non-finite coordinates still ends its touch, where it last was. Points
// outside the surface (a finger sliding off its edge) are taken at the nearest edge.
// A down (0) starts a new gesture: pointers of the last one still down are cancelled
// first. A cancel (3) ends every pointer that is down.
//
// Between two frames at most 4 moves of one pointer are queued (Android batches moves
// per frame; a 240 Hz panel forwarded sample by sample gives 4): a further move takes the
// place of the pointer's last, so the touch ends where the finger is and a flood of
// calls costs the frame nothing. Downs, ups and cancels are all kept, in order.
#pragma once

// False when the event was refused.
bool mivolune_touch(int action, int pointerId, float x, float y);
// The back key (KEYCODE_BACK, 4) goes to the game: true. Any other key: false, for the
// Java side to handle.
bool mivolune_key_down(int keyCode);
// Ends every touch in progress as cancelled (the activity is leaving the foreground, and
// the ups will never come).
void mivolune_cancel_touches();
