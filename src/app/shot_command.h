#pragma once
// `popvale shot`: runs a scene headless and saves one frame as a PNG picture, with no display at all.
//
// The program picks SDL's offscreen video driver itself (a dummy or offscreen driver already chosen is kept) and
// draws with the software renderer into a picture of --size (default 1080 x 1920), the design letterboxed into
// it over the background colour. The scene runs --frames fixed 1/60 s frames (default 1) before the picture is
// taken; a level starts play first (the launcher filled), so the picture shows the level as a player finds it.
//
// A level can be played before the picture: each --aim DEGREES is one shot, pressed, dragged and released
// through the launcher's input path as a player does (Popvale::LevelHarness), the next one only once the one
// before has landed and everything it set off has settled. --frames then counts from the frame of the last
// release, so a small --frames catches the shot in flight or its effects mid-way. --level-file PATH plays a level
// text instead of a shipped level (its "Candidate" list fixes the launcher's colours), so a small board can show
// one effect. --hold-aim DEGREES then presses, drags to that angle and holds it (never released), so the picture
// shows the aim line and its landing preview. A level file that cannot be read or parsed, a shot given after the level was won or lost, or one that
// the launcher does not take or that never settles: one line, exit code 1.
//
//   --scene level    the level (--level, default 1, or --level-file) with its overlay (score, shots left, level
//                    number); with --advert rewardVideo|interstitial|banner the desktop host's advert over it
//                    (platform/host/advert_overlay.h), shown after the --aim shots, --frames then counting from
//                    the show (so --frames 300 is the rewarded video's end)
//   --scene gallery  every kind of sprite the game draws, side by side
//   --scene map      not available in this version: one line, exit code 2
//
// The picture is encoded in memory and written by the commands' one output writer (platform/files/output_file.h):
// to "<file>.tmp-<process id>" beside the file, flushed to the device and renamed over it, so the file holds
// either its old picture or the whole new one. A symbolic link at --out is followed (link after link) and the file
// it ends at is replaced, so the link stays a link. A folder that does not exist, anything but a regular file where
// the links end (a folder, a FIFO, a device), a full disk or any failed write, flush, close or rename: one line,
// exit code 1, the old file untouched and no temporary left behind. SIGTERM or SIGINT ends the run before the
// picture is written (run_command.h).
//
// --describe FILE.json also writes what the frame draws (app/shot_description.h), after the picture and by the same
// writer, with the same one line and exit code 1 when it cannot be written. Nothing is described unless asked.
//
// Exit codes: 0 saved; 1 the scene, the fonts, the renderer or the file failed (one line saying which); 2 map.

#include "app/command_line.h"

namespace app {

int RunShot(const AppOptions& options);

}  // namespace app
