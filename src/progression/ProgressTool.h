#pragma once

/// `pourline progress dump FILE`: prints the file's three maps as JSON; a damaged file gives the reason with
/// its byte offset on stderr and exit code 1.
/// `pourline progress write FILE`: reads that JSON from stdin and writes FILE with the game's own writer.
/// `argv` holds the words after "progress". Returns the process exit code.
int RunProgressTool(int argc, char** argv);
