/*
 * Turns the program's arguments into a CommandLine and holds the help text. Parse walks the list
 * once from left to right, and the options that take a value share one lambda that checks and
 * consumes the argument after the flag. The first argument it cannot accept ends the parse with a
 * message in `error` and no result, so a caller gets a complete line or none. An option given
 * twice keeps its last value. The default that depends on two options is settled after the loop,
 * so --headless and --frames may come in either order.
 */
#include "CommandLine.h"

#include "platform/desktop/DeepLinkChannel.h"

#include <charconv>

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error)
{
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Reads the argument after the flag and moves `i` onto it, which works because `i` is
        // captured by reference; the loop's own ++i then steps past it. With {"--frames", "5"} it
        // returns "5" at i = 0 and leaves i = 1. On failure `i` stays put and `error` is set, so
        // callers only have to return.
        auto value = [&](const char* flag) -> std::optional<std::string>
        {
            if (i + 1 >= args.size())
            {
                error = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            // "--scene --headless" forgot the scene; taking the flag as its name would hide that.
            if (args[i + 1].rfind("--", 0) == 0)
            {
                // Only a leading "--" is refused here. A single dash passes, so "--frames -1" gets
                // as far as the number check and is turned down there.
                error = std::string(flag) + " needs a value, got the option '" + args[i + 1] + "'";
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--help" || arg == "-h")
            line.Help = true;
        else if (arg == "--headless")
            line.Headless = true;
        else if (arg == "--frames")
        {
            auto v = value("--frames");
            if (!v)
                return std::nullopt;
            long frames = 0;
            // from_chars stops at the first character that does not fit and still reports success,
            // hence the test of `end`: "12x" yields 12 with `end` on the 'x'. Empty text and
            // numbers too large for a long come back as an error in `ec`.
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), frames);
            // Negative counts are refused because a negative Frames means "no limit"; that state
            // is reached only by leaving the option out.
            if (ec != std::errc() || end != v->data() + v->size() || frames < 0)
            {
                error = "--frames needs a whole number of 0 or more, got '" + *v + "'";
                return std::nullopt;
            }
            line.Frames = frames;
        }
        else if (arg == "--scene")
        {
            auto v = value("--scene");
            if (!v)
                return std::nullopt;
            line.Scene = *v;
        }
        else if (arg == "--data-dir")
        {
            auto v = value("--data-dir");
            if (!v)
                return std::nullopt;
            line.DataDirectory = *v;
        }
        else if (arg == "--content-dir")
        {
            auto v = value("--content-dir");
            if (!v)
                return std::nullopt;
            line.ContentDirectory = *v;
        }
        else if (arg == "--screenshot")
        {
            auto v = value("--screenshot");
            if (!v)
                return std::nullopt;
            line.Screenshot = *v;
        }
        else if (arg == "--deeplink")
        {
            auto v = value("--deeplink");
            if (!v)
                return std::nullopt;
            // The link is tested before it is stored, so DeepLink is either empty or has passed
            // this check.
            if (!Platform::DeepLinkChannel::IsAcceptableUrl(*v))
            {
                error = "--deeplink needs a link of at most " + std::to_string(Platform::DeepLinkChannel::MaxUrlBytes) +
                        " bytes without control characters";
                return std::nullopt;
            }
            line.DeepLink = *v;
        }
        else
        {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Frames can only be negative here if --frames was not given. "--headless --frames 10" keeps
    // 10, while "--headless" alone gets 600 and so ends by itself.
    if (line.Headless && line.Frames < 0)
        line.Frames = 600;
    return line;
}

// The text is a string literal, so the pointer stays valid for the whole run and nobody frees it.
// The 600 in it repeats the default set in Parse; change both together.
const char* CommandLine::Usage()
{
    return "usage: birdtown [options]\n"
           "  --headless          run without a window (no display needed)\n"
           "  --frames N          quit after N frames (headless default: 600)\n"
           "  --scene NAME        start in scene NAME instead of the splash flow\n"
           "  --data-dir DIR      keep saves and preferences in DIR\n"
           "                      (default: $XDG_DATA_HOME/birdtown)\n"
           "  --content-dir DIR   read the game's content from DIR (default: a content folder\n"
           "                      beside the program, then the installed share/birdtown/content,\n"
           "                      then the source tree's content/ the build was made from)\n"
           "  --screenshot FILE   write the last rendered frame to FILE as PNG\n"
           "  --deeplink URL      open the game by the link URL; a game already running\n"
           "                      on the same data folder takes the link, and this one exits\n"
           "  --help              show this text\n"
           "environment:\n"
           "  BIRDTOWN_CONTENT_DIR=DIR  as --content-dir, which takes its place when both are given\n"
           "  BIRDTOWN_GAME_SERVER=https://HOST[:PORT]\n"
           "                      the game server in place of the built-in record (http only on\n"
           "                      loopback); BIRDTOWN_GAME_SERVER_KEY is its server key and\n"
           "                      BIRDTOWN_GAME_SERVER_SOCKET=wss://HOST[:PORT] its realtime socket\n"
           "                      (by default on the same host and port)\n"
           "  BIRDTOWN_GAME_SERVER_CA=FILE\n"
           "                      PEM certificate authorities trusted for that server alone (its\n"
           "                      logins, calls and socket) in place of the system's, for a test\n"
           "                      or staging server with its own; other hosts keep the system's\n";
}
