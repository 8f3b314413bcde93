#pragma once
// Script commands that drive the advert provider and the headless mediation SDK, for the demo,
// manual checks and tests:
//   ads video load PLACEMENT          load a rewarded video; prints loaded or the failure
//   ads video show                    show the loaded video; prints its events until it closes,
//                                     fails, or waits in the reward queue
//   ads interstitial load PLACEMENT   load an interstitial; waits until loaded or failed
//   ads interstitial show             show it; prints its events until it closes or fails
//   ads sdk video available|unavailable
//   ads sdk video after SECONDS|never                       delay of the next videos
//   ads sdk video show succeed|fail|close-early|reward-after-close
//   ads sdk video reward NAME AMOUNT
//   ads sdk interstitial load ready [SECONDS] | fail CODE [DESCRIPTION...]
//   ads sdk interstitial show succeed|fail|close-early
//   ads calls                         the calls the SDK has received (the app key stays in the
//                                     SDK's outbox file)
// Main thread only, like the script driver.
namespace Kestro {

void RegisterAdScriptCommands();

// Drops the commands' provider and advert objects (end of a run or a test).
void ResetAdScriptCommands();

} // namespace Kestro
