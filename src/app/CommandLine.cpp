/*
 * Turns argv into a CommandLine in one pass from left to right, and holds the help text. A tool
 * word in first place ends parsing at once and passes the remaining arguments on unread. Otherwise
 * the loop and the value helper share one index, so an option with a value also uses up the
 * argument after it. The first problem is written to the error string, which stops the loop and
 * skips the checks between options. A CommandLine comes back even then, so the caller has to look
 * at the error string before using it.
 */
#include "app/CommandLine.h"
#include <charconv>
#include <cstdio>

// This text is kept by hand beside Parse and the field defaults: a changed default (540x960, seed
// 0, popart_n_001) or a new option has to be edited here too.
const char* CommandLine::Usage() {
    return "usage: pourline [options]\n"
           "       pourline progress dump FILE | progress write FILE\n"
           "       pourline validate-levels [--record] [--jitter N] [-j N] [--assets DIR] [NAME...]\n"
           "       pourline validate-levels --difficulty [--json] [--plot FILE.png] [--wins DIR] [NAME...]\n"
           "       pourline format-levels [--check] [--assets DIR] [NAME...]\n"
           "\n"
           "options:\n"
           "  --headless           run without a window at exactly 1/60 s per frame\n"
           "  --frames N           stop after N frames\n"
           "  --seed S             seed of the random streams (default 0; a level's simulation also takes its name)\n"
           "  --screenshot OUT.png write the last frame as a PNG (headless, renders offscreen)\n"
           "  --level NAME         play this level (headless: this level only)\n"
           "  --replay FILE        play a solution file's strokes as input (headless, with --level)\n"
           "  --editor             authoring keys: arrows turn gravity, space restarts the level\n"
           "  --play-through       a new player plays every level with its solution, taking every reward\n"
           "                       on the way (needs a --data-dir without progress; add --headless)\n"
           "  --edit [NAME]        the level editor on that level (default popart_n_001; no file: a new level)\n"
           "  --script FILE        with --edit: run the file's editor actions without a window\n"
           "  --sandbox            open the liquid sandbox instead of the game\n"
           "  --gpu                with --sandbox: the liquid runs on the GPU (needs OpenGL ES 3.1)\n"
           "  --skin N             the sandbox's first skin (0 = the first of assets/skins.json)\n"
           "  --ui-gallery         show every interface widget on one screen\n"
           "  --loading            headless: start from the loading screen, as a window does\n"
           "  --skin-previews OUT.png  draw every skin's preview into one PNG (offscreen) and exit\n"
           "  --size WxH           window or offscreen size in pixels (default 540x960)\n"
           "  --screen NAME        show one menu or reward screen in a made-up run (--screen list names them)\n"
           "  --data-dir DIR       keep progress, log and screenshots in DIR\n"
           "  --assets DIR         read levels, art and settings from DIR (default: the installed\n"
           "                       ../share/games/pourline, else assets/ beside the program)\n"
           "  --decline-rewarded   rewarded adverts end without a reward\n"
           "  --debug-log          also log diagnostics (debug lines)\n"
           "  --version            show the version and the SDL, Box2D and GL renderer found\n"
           "  --help               show this text\n";
}

// The whole string has to be the number: from_chars stops at the first character that doesn't fit,
// so "12x" leaves p short of the end and is refused, as are an empty string, a leading space and a
// plus sign. A number outside lo to hi is still stored in out, so out counts only when the result
// is true.
static bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= lo && out <= hi;
}

CommandLine CommandLine::Parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    error.clear();
    int i = 1;
    // Tool words are recognised only as the first argument. In `--headless progress` the word
    // reaches the option loop and is reported as an unknown option.
    if (argc > 1 && (std::string(argv[1]) == "progress" || std::string(argv[1]) == "validate-levels" ||
                     std::string(argv[1]) == "format-levels")) {
        cl.tool = argv[1];
        for (int j = 2; j < argc; ++j) cl.toolArgs.push_back(argv[j]);
        return cl;
    }
    // Moves the shared index onto the value, and the loop's own ++i then steps past it: for
    // `--level a` at index 1 it returns argv[2] and the loop goes on at 3. A leading dash isn't
    // checked, so `--level --headless` takes "--headless" as the level name.
    auto value = [&](const std::string& opt) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            error = opt + " needs a value";
            return std::nullopt;
        }
        std::string v = argv[++i];
        // An empty string in fields such as level, replay and script means the option was not
        // given, so an empty value could not be told apart from a missing option.
        if (v.empty()) {
            error = opt + " needs a value, not an empty one";
            return std::nullopt;
        }
        return v;
    };
    // The error test keeps the first message from being overwritten by a later one. A valued
    // option given twice keeps its last value.
    for (; i < argc && error.empty(); ++i) {
        std::string a = argv[i];
        long long n = 0;
        // Parsing goes on after --help, so a bad option later on the line still sets the error.
        if (a == "--help" || a == "-h") cl.help = true;
        else if (a == "--version") cl.version = true;
        else if (a == "--headless") cl.headless = true;
        else if (a == "--sandbox") cl.sandbox = true;
        else if (a == "--debug-log") cl.debugLog = true;
        else if (a == "--gpu") cl.gpu = true;
        else if (a == "--ui-gallery") cl.uiGallery = true;
        else if (a == "--loading") cl.loading = true;
        else if (a == "--decline-rewarded") cl.declineRewarded = true;
        else if (a == "--editor") cl.editor = true;
        else if (a == "--play-through") cl.playThrough = true;
        else if (a == "--edit") {
            cl.edit = true;
            // The name is optional, so the next argument is taken only when it doesn't start with
            // a dash. In `--edit --script f` the name stays empty here and gets its default at the
            // end.
            if (i + 1 < argc && argv[i + 1][0] != '-') cl.editLevel = argv[++i];
        } else if (a == "--script") {
            if (auto v = value(a)) cl.script = *v;
        } else if (a == "--level") {
            if (auto v = value(a)) cl.level = *v;
        } else if (a == "--replay") {
            if (auto v = value(a)) cl.replay = *v;
        }
        else if (a == "--frames") {
            if (auto v = value(a)) {
                // The upper limit fits an int, so the cast loses nothing. Negative counts are
                // refused, which keeps the field's default of -1 out of reach of the option.
                if (ParseInt(*v, 0, 100000000, n)) cl.frames = (int)n;
                else error = "--frames expects a whole number of frames, not \"" + *v + "\"";
            }
        } else if (a == "--seed") {
            if (auto v = value(a)) {
                // The limit is the largest uint32_t, which is why n is a long long: the range is
                // checked before the cast could wrap.
                if (ParseInt(*v, 0, 4294967295LL, n)) cl.seed = (uint32_t)n;
                else error = "--seed expects a number from 0 to 4294967295, not \"" + *v + "\"";
            }
        } else if (a == "--skin") {
            if (auto v = value(a)) {
                // Only the range is checked here, not whether a skin with that number exists.
                if (ParseInt(*v, 0, 1000, n)) cl.skin = (int)n;
                else error = "--skin expects a skin number, not \"" + *v + "\"";
            }
        } else if (a == "--skin-previews") {
            if (auto v = value(a)) cl.skinPreviews = *v;
        } else if (a == "--size") {
            if (auto v = value(a)) {
                int w = 0, h = 0;
                char x = 0, extra = 0;
                // Exactly three conversions may succeed. "540x960" gives 3, "540x" gives 2, and
                // "540x960p" gives 4 because the last %c catches the stray character.
                if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && x == 'x' && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
                    cl.width = w;
                    cl.height = h;
                } else {
                    error = "--size expects WIDTHxHEIGHT in pixels (64 to 8192), not \"" + *v + "\"";
                }
            }
        } else if (a == "--screen") {
            if (auto v = value(a)) cl.screen = *v;
        } else if (a == "--data-dir") {
            if (auto v = value(a)) cl.dataDir = *v;
        } else if (a == "--assets") {
            if (auto v = value(a)) cl.assetsDir = *v;
        } else if (a == "--screenshot") {
            if (auto v = value(a)) cl.screenshot = *v;
        } else error = "unknown option \"" + a + "\"";
    }
    // Rules between options wait until the whole line is read, so `--replay F --headless --level
    // L` works in any order.
    if (error.empty() && !cl.replay.empty() && (!cl.headless || cl.level.empty()))
        error = "--replay needs --headless and --level";
    if (error.empty() && cl.playThrough && (!cl.level.empty() || cl.dataDir.empty()))
        error = "--play-through plays the catalogue from its start for a new player: give it a --data-dir, and no --level";
    if (error.empty() && !cl.script.empty() && !cl.edit) error = "--script needs --edit";
    // Filled in after the loop so that a bare --edit leaves a usable level name.
    if (cl.edit && cl.editLevel.empty()) cl.editLevel = "popart_n_001";
    return cl;
}
