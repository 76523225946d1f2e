#pragma once
// --save-report FILE: one JSON line appended when the save store has loaded, with what it
// holds, one when each save begins, with what it writes, and one when it ends, with whether it
// reached the disk. A tool that kills the game at random moments reads it to know which state
// the next start must find, and what that start found:
//   {"stage":"load","state":{"level":0,"coins":[12,0],"tutorStep":2,"datas":[...]}}
//   {"save":3,"stage":"begin","state":{"level":0,"coins":[12,0],"tutorStep":2,"datas":[...]}}
//   {"save":3,"stage":"end","written":true}
// Lines are written straight to the file (no buffer in the process), so a line that is there
// after a kill is whole unless the kill hit that very line.
#include <string>

namespace app {

class SaveReport {
public:
    // Opens FILE for appending; false with `error` when it cannot.
    static bool Open(const std::string& path, std::string& error);
    // Tells the save store to report here from now on.
    static void Attach();
};

} // namespace app
