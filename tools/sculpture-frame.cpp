// sculpture-frame: how much of the sculpture the labels cover, and how it fills the screen.
// Options: --help.
#include "tools/frame/Tool.h"

#include <iostream>

int main(int argc, char** argv) {
    return frame::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
