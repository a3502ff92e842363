#pragma once
// The system sound a program plays with a warning or at the end of a job.

namespace plat {

// Plays the sound of the message-box icon kind (MB_ICONWARNING, ...; see
// message_box.h); on a platform without sound nothing is heard.
void MessageBeep(unsigned type);

// How many beeps the program has played so far (tests check that a beep
// happened, which they cannot hear).
int MessageBeepCount();

}  // namespace plat
