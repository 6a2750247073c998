/*
 * Reads an argument list from left to right into a struct that starts with its defaults, then
 * checks what only the whole list can show, such as options that need each other. Options for the
 * value source are offered to takeValueSourceOption() first, which moves the index itself. The
 * server and user parsers stop at the first problem and write it with the usage text to a stream,
 * while the worker parser hands it back as a string. Later occurrences of a path or number option
 * replace earlier ones.
 */
#include "ServerOptions.h"

#include <arpa/inet.h>

#include <charconv>

namespace webmimic {
namespace {

// Accepts only a text that is a number from end to end and within low..high. "1000ms" stops at the
// m and is refused, as are "" and "+5". On failure out keeps its value, so a default stays in
// place.
bool parseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool parseSeconds(std::string_view text, int low, int high, std::chrono::seconds& out) {
    int value = 0;
    if (!parseInt(text, low, high, value))
        return false;
    out = std::chrono::seconds(value);
    return true;
}

// "HOST:PORT" or "[V6]:PORT".
bool parseListen(std::string_view text, std::string& host, unsigned short& port) {
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
    // splits into "[::1]" and "8080". Refusing a colon at position 0 also makes sure that name has
    // a first character to look at.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    std::string_view name = text.substr(0, colon);
    if (name.front() == '[') {
        if (name.back() != ']')
            return false;
        // "[]" leaves an empty name here, which the check below refuses.
        name = name.substr(1, name.size() - 2);
    }
    const std::string_view digits = text.substr(colon + 1);
    // Read into a wider type, so that 65536 is seen as too large and not cut down to port 0. Being
    // unsigned, it also refuses a minus sign.
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > 65535 || name.empty())
        return false;
    // Written only after every check has passed, so a refused text leaves the caller's host and
    // port alone.
    host = std::string(name);
    port = static_cast<unsigned short>(value);
    return true;
}

} // namespace

// Looks at the text alone and resolves no names, so any host name but "localhost" counts as not
// loopback.
bool isLoopback(std::string_view host) {
    const std::string text(host);
    if (text == "localhost")
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// The struct is returned only if the whole list holds together; the first problem ends the
// parsing.
std::optional<ServerOptions> parseServerOptions(std::span<const std::string_view> args, std::ostream& err) {
    ServerOptions options;
    std::optional<ValueSourceChoice> values;
    const auto fail = [&](const std::string& problem) {
        err << "webmimic: " << problem << "\n" << kUsage;
        return std::nullopt;
    };
    // The header has no step because options differ in length: a flag takes one place, an option
    // with a value two, and takeValueSourceOption() moves i by itself. Each branch that continues
    // must move i, or the loop would not end.
    for (std::size_t i = 0; i < args.size();) {
        std::string problem;
        if (takeValueSourceOption(args, i, values, problem)) {
            if (!problem.empty())
                return fail(problem);
            continue;
        }
        const std::string_view arg = args[i];
        // Has to come before the test for a following value, or this flag would be refused as the
        // last argument.
        if (arg == "--insecure-http") {
            options.insecureHttp = true;
            ++i;
            continue;
        }
        // Only the last argument gets here, so no value can follow. "--db" is then told that it
        // needs a value, a bare word that it was not expected.
        if (i + 1 >= args.size())
            return fail(arg.substr(0, 2) == "--" ? std::string(arg) + " needs a value or is unknown"
                                                 : "unexpected argument " + std::string(arg));
        const std::string_view value = args[i + 1];
        i += 2;
        if (arg == "--db")
            options.database = std::string(value);
        else if (arg == "--users")
            options.users = std::string(value);
        else if (arg == "--listen") {
            if (!parseListen(value, options.host, options.port))
                return fail("--listen needs ADDRESS:PORT, such as 127.0.0.1:8080");
        } else if (arg == "--interval") {
            if (!parseInt(value, 10, 3600000, options.intervalMs))
                return fail("--interval needs 10..3600000 milliseconds");
        } else if (arg == "--tls-cert")
            options.tlsCert = std::string(value);
        else if (arg == "--tls-key")
            options.tlsKey = std::string(value);
        else if (arg == "--session-idle") {
            if (!parseSeconds(value, 1, 7 * 86400, options.sessionIdle))
                return fail("--session-idle needs 1..604800 seconds");
        } else if (arg == "--session-max") {
            if (!parseSeconds(value, 1, 30 * 86400, options.sessionMax))
                return fail("--session-max needs 1..2592000 seconds");
        } else if (arg == "--worker-linger") {
            if (!parseSeconds(value, 0, 86400, options.workerLinger))
                return fail("--worker-linger needs 0..86400 seconds");
        } else
            return fail("unknown option " + std::string(arg));
    }
    if (options.database.empty() || options.users.empty())
        return fail("--db and --users are needed");
    if (!values)
        return fail("choose where the values come from: --simulate or --modbus");
    options.values = *values;
    // True when exactly one of the two is given. After this check tls(), which looks only at the
    // certificate, speaks for the key as well.
    if (options.tlsCert.empty() != options.tlsKey.empty())
        return fail("--tls-cert and --tls-key go together");
    if (!options.tls() && !options.insecureHttp && !isLoopback(options.host))
        return fail("will not serve " + options.host +
                    " without TLS: passwords and session cookies would cross the network in the clear. "
                    "Give --tls-cert and --tls-key, or --insecure-http to do it all the same");
    return options;
}

// args[0] is the command; the options and the name may follow in any order.
std::optional<UserCommand> parseUserCommand(std::span<const std::string_view> args, std::ostream& err) {
    const auto fail = [&](const std::string& problem) {
        err << "webmimic user: " << problem << "\n" << kUsage;
        return std::nullopt;
    };
    if (args.empty())
        return fail("add, remove or list?");
    UserCommand command;
    if (args[0] == "add")
        command.kind = UserCommand::Kind::Add;
    else if (args[0] == "remove")
        command.kind = UserCommand::Kind::Remove;
    else if (args[0] == "list")
        command.kind = UserCommand::Kind::List;
    else
        return fail("unknown command " + std::string(args[0]));
    // The role in the struct starts as Viewer, so its value cannot tell whether one was chosen.
    // This flag can, and the checks for add, remove and list below depend on it.
    bool roleGiven = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Without a following value the test fails and the option ends in the last branch as an
        // unexpected argument.
        if ((arg == "--users" || arg == "--role") && i + 1 < args.size()) {
            const std::string_view value = args[++i];
            if (arg == "--users") {
                command.users = std::string(value);
            } else {
                const std::optional<Role> role = parseRole(value);
                if (!role)
                    return fail("--role is viewer or operator");
                command.role = *role;
                roleGiven = true;
            }
        } else if (arg.substr(0, 2) != "--" && command.name.empty() &&
                   command.kind != UserCommand::Kind::List) {
            // Takes the first bare word only: a second one finds the name filled and is refused.
            // For list any bare word is refused.
            command.name = std::string(arg);
        } else {
            return fail("unexpected argument " + std::string(arg));
        }
    }
    if (command.users.empty())
        return fail("--users FILE is needed");
    // list has no name to check. For the others an empty name gets a message of its own in place
    // of the one from checkUserName().
    if (command.kind != UserCommand::Kind::List) {
        if (std::string problem = checkUserName(command.name); !problem.empty())
            return fail(command.name.empty() ? "the user's NAME is needed" : problem);
    }
    if (command.kind == UserCommand::Kind::Add && !roleGiven)
        return fail("--role viewer|operator is needed");
    if (command.kind != UserCommand::Kind::Add && roleGiven)
        return fail("--role goes with add only");
    return command;
}

// Prints nothing and gives no usage text; the caller gets the reason in problem, which must be
// empty on entry or the loop does not run.
std::optional<WorkerOptions> parseWorkerOptions(std::span<const std::string_view> args,
                                                std::string& problem) {
    WorkerOptions options;
    std::optional<ValueSourceChoice> values;
    for (std::size_t i = 0; i < args.size() && problem.empty();) {
        const std::string_view arg = args[i];
        // A problem set here is caught by the loop's condition after the continue.
        if (takeValueSourceOption(args, i, values, problem))
            continue;
        if (i + 1 >= args.size()) {
            problem = "unknown worker option " + std::string(arg);
            break;
        }
        const std::string_view value = args[i + 1];
        // The number options are parsed inside their conditions. When parseInt() succeeds the
        // condition is false, and control falls through to the last test, which lets the four
        // known names pass. A new option has to be added to that test too.
        if (arg == "--db")
            options.database = std::string(value);
        else if (arg == "--mimic")
            options.mimic = std::string(value);
        else if (arg == "--fd" && !parseInt(value, 0, 1 << 20, options.fd))
            problem = "--fd needs a descriptor";
        else if (arg == "--interval" && !parseInt(value, 10, 3600000, options.intervalMs))
            problem = "--interval needs 10..3600000 milliseconds";
        else if (arg != "--db" && arg != "--mimic" && arg != "--fd" && arg != "--interval")
            problem = "unknown worker option " + std::string(arg);
        i += 2;
    }
    // fd starts at -1 and --fd accepts only 0 to 1048576, so a negative value means that the
    // option was not given.
    if (problem.empty() && (options.database.empty() || options.mimic.empty() || options.fd < 0))
        problem = "a worker needs --db, --mimic and --fd";
    if (!problem.empty())
        return std::nullopt;
    // Unlike the server, a worker without a value source is no error and gets the default choice.
    options.values = values.value_or(ValueSourceChoice{});
    return options;
}

} // namespace webmimic
