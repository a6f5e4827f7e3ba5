/*
 * Reads, builds, writes and registers XDG desktop entries for applications, and finds the entry
 * that handles a URL scheme. Helpers in the anonymous namespace parse one group of key-value
 * lines, undo and apply value escapes, split semicolon lists and run a tool with a time limit.
 * read turns a file into a DesktopEntry, and handlerForScheme calls it while searching the
 * mimeapps.list defaults and then the applications folders. forBundle builds an entry from a
 * bundle's Info.plist. install writes text() into the data home and sets path, and registerSchemes
 * needs that path, because it finds the folder whose mimeinfo.cache it checks and refreshes from
 * it.
 */
#include "AppKit/DesktopEntry.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>

#include "Foundation/Bundle.hpp"
#include "Foundation/NSError.hpp"
#include "Foundation/ResourceFile.hpp"
#include "Foundation/Strings.hpp"
#include "OutputFiles/OutputFile.hpp"

// The process's environment, passed unchanged to each tool runTool spawns.
extern char** environ;

namespace fs = std::filesystem;

namespace AppKit {

namespace {

// An unset variable and an empty one both give the empty string, so callers treat them alike.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Falls back to the root folder when HOME is unset or empty, so the default folders become
// /.local/share and /.config.
std::string home() {
    std::string h = env("HOME");
    return h.empty() ? "/" : h;
}

// Uses `fallback` only when `value` is empty; for example "/opt/share::rel:/usr/share" gives
// /opt/share and /usr/share, with the empty and relative entries dropped.
std::vector<std::string> pathList(const std::string& value, const std::string& fallback) {
    std::vector<std::string> dirs;
    for (auto& d : Foundation::split(value.empty() ? fallback : value, ':'))
        if (!d.empty() && d[0] == '/') dirs.push_back(d);  // relative entries are not honoured
    return dirs;
}

// A regular file's text; absent when the path names none, or something else (a FIFO there
// would hold its reader up), or one far larger than a desktop file can be.
std::optional<std::string> readFile(const std::string& path) {
    // An unreadable file counts as absent, like a missing one, so callers never see the error.
    try {
        const auto data = Foundation::ResourceFile::readIfPresent(path, "a desktop file");
        if (!data) return std::nullopt;
        return std::string(data->begin(), data->end());
    } catch (const Foundation::NSError&) {
        return std::nullopt;
    }
}

// The key-value pairs of one group of a desktop file (keys with a locale left out).
std::vector<std::pair<std::string, std::string>> group(const std::string& text, const std::string& name) {
    // Lines are compared exactly, so a header with trailing blanks opens no group, and keys before
    // any header belong to none.
    std::vector<std::pair<std::string, std::string>> pairs;
    bool inside = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Strips the carriage return so files with CRLF line ends parse the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // Every header decides anew: a group of another name ends this one, and a second group
            // of the same name is read as well.
            inside = line == "[" + name + "]";
            continue;
        }
        const auto eq = line.find('=');
        if (!inside || eq == std::string::npos) continue;
        std::string key = Foundation::trimmingWhitespaceAndNewlines(line.substr(0, eq));
        // A bracket in the key marks a localized variant such as Name[de], which is skipped so
        // only the plain value counts.
        if (key.find('[') != std::string::npos) continue;
        // Repeated keys are all kept in file order; read's loop lets the last one win.
        pairs.emplace_back(key, Foundation::trimmingWhitespaceAndNewlines(line.substr(eq + 1)));
    }
    return pairs;
}

// The escapes of a string value: \s \n \t \r \\.
std::string unescaped(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        // An unknown escape gives the escaped character itself: a backslash before ';' gives ';',
        // and two backslashes give one.
        out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Escapes backslash, newline, tab and carriage return so a value stays on one line of the file;
// unescaped reads each one back.
std::string escaped(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

// An Exec argument in double quotes, with the characters the quoting reserves escaped, and a
// percent sign doubled: the desktop expands field codes inside quotes too.
std::string quotedArgument(const std::string& arg) {
    // For example, the path /a b/x%y becomes "/a b/x%%y", and a dollar sign becomes \$ inside the
    // quotes.
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        else if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

// Items are trimmed and empty ones dropped, so a trailing semicolon adds nothing: "a; b;" gives a
// and b.
std::vector<std::string> listValue(const std::string& value) {
    std::vector<std::string> items;
    for (auto& item : Foundation::split(value, ';'))
        if (auto t = Foundation::trimmingWhitespaceAndNewlines(item); !t.empty()) items.push_back(t);
    return items;
}

// Empty when the key is absent or its value is not a string.
std::string infoString(const Foundation::Bundle& bundle, const char* key) {
    const Foundation::PropertyList* v = bundle.objectForInfoDictionaryKey(key);
    return v && v->string() ? *v->string() : std::string();
}

// Runs a tool found on the PATH, its output discarded, and waits for it at most `seconds`:
// its exit status, or nullopt with the reason in `error`.
std::optional<int> runTool(std::vector<std::string> args, double seconds, std::string& error) {
    // argv points into `args`, which is a by-value parameter alive until this function returns, so
    // the pointers stay valid through the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // All three standard streams are /dev/null, so the tool cannot wait for input or write into
    // this program's output.
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp looks args[0] up on the PATH and returns an error number rather than setting
    // errno.
    const int started = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) {
        // ENOENT means the program was not found.
        error = args[0] + (started == ENOENT ? std::string(" is not installed") : " could not be run: " + std::string(std::strerror(started)));
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    pid_t ended = 0;
    // Polls every 5 ms without blocking, until the child is reaped, waitpid fails, or the deadline
    // passes.
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Still running at the deadline: the child is killed, then reaped so no zombie stays behind.
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        // int(seconds) truncates, so a limit of 10.5 is reported as 10 s.
        error = args[0] + " did not finish within " + std::to_string(int(seconds)) + " s";
        return std::nullopt;
    }
    // A child ended by a signal has no exit status to report.
    if (ended < 0 || !WIFEXITED(status)) {
        error = args[0] + " ended abnormally";
        return std::nullopt;
    }
    return WEXITSTATUS(status);
}

}  // namespace

// A relative or empty XDG_DATA_HOME is ignored, so the data home is always an absolute folder.
std::string DesktopEntry::dataHome() {
    std::string d = env("XDG_DATA_HOME");
    return !d.empty() && d[0] == '/' ? d : home() + "/.local/share";
}

std::vector<std::string> DesktopEntry::dataDirectories() {
    // The data home comes first, so a user's entry is found before a system one with the same file
    // name.
    std::vector<std::string> dirs{dataHome()};
    for (auto& d : pathList(env("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) dirs.push_back(d);
    return dirs;
}

std::vector<std::string> DesktopEntry::configDirectories() {
    std::string h = env("XDG_CONFIG_HOME");
    // The same rule as dataHome: only an absolute XDG_CONFIG_HOME is used, and otherwise the
    // folder is ~/.config.
    std::vector<std::string> dirs{!h.empty() && h[0] == '/' ? h : home() + "/.config"};
    for (auto& d : pathList(env("XDG_CONFIG_DIRS"), "/etc/xdg")) dirs.push_back(d);
    return dirs;
}

std::optional<DesktopEntry> DesktopEntry::read(const std::string& path) {
    const auto text = readFile(path);
    if (!text) return std::nullopt;
    DesktopEntry e;
    e.path = path;
    // The id is the bare file name, so entries of the same name in different folders share one id.
    e.id = fs::path(path).filename().string();
    bool application = false, hidden = false;
    // Only the unlocalized keys of [Desktop Entry] are read; when a key repeats, the last value
    // wins.
    for (auto& [key, value] : group(*text, "Desktop Entry")) {
        if (key == "Type") application = value == "Application";
        else if (key == "Name") e.name = unescaped(value);
        else if (key == "Exec") e.exec = unescaped(value);
        else if (key == "Icon") e.icon = unescaped(value);
        else if (key == "MimeType") e.mimeTypes = listValue(value);
        else if (key == "StartupWMClass") e.startupWMClass = unescaped(value);
        else if (key == "Hidden") hidden = value == "true";
    }
    // Type must be present and equal Application, because `application` starts false; hidden
    // entries and those with nothing to run are refused.
    if (!application || hidden || e.exec.empty()) return std::nullopt;
    return e;
}

std::optional<DesktopEntry> DesktopEntry::handlerForScheme(const std::string& scheme) {
    // Schemes are lower-cased, so "HTTPS" looks up x-scheme-handler/https, and list keys must be
    // written in lower case to match.
    const std::string type = "x-scheme-handler/" + Foundation::lowercased(scheme);
    auto installed = [](const std::string& id) -> std::optional<DesktopEntry> {
        // An id containing a slash is refused, so a list entry cannot point outside the
        // applications folders.
        if (id.find('/') != std::string::npos) return std::nullopt;
        // Takes the first folder where the id reads as an application entry; a hidden entry in the
        // user's folder does not hide a system entry of the same id.
        for (auto& dir : dataDirectories())
            if (auto e = read(dir + "/applications/" + id)) return e;
        return std::nullopt;
    };
    std::vector<std::string> lists;
    // Config folders first and then the applications folders, each in XDG order, so a user's
    // default is found before a system one.
    for (auto& d : configDirectories()) lists.push_back(d + "/mimeapps.list");
    for (auto& d : dataDirectories()) lists.push_back(d + "/applications/mimeapps.list");
    // A missing list reads as empty text and adds nothing; a listed default that is not installed
    // is passed over for the next one.
    for (auto& list : lists)
        for (auto& [key, value] : group(readFile(list).value_or(""), "Default Applications"))
            if (key == type)
                for (auto& id : listValue(value))
                    if (auto e = installed(id)) return e;
    // With no usable default, the result is the first entry listing the type, taking folders in
    // order and files by sorted path.
    for (auto& dir : dataDirectories()) {
        std::error_code ec;
        std::vector<std::string> files;
        // With the error code, a missing folder gives an empty iteration instead of an exception.
        for (const auto& f : fs::directory_iterator(dir + "/applications", ec))
            if (f.path().extension() == ".desktop") files.push_back(f.path().string());
        // Sorted so the choice does not depend on the order in which the directory lists its
        // files.
        std::sort(files.begin(), files.end());
        for (auto& f : files)
            if (auto e = read(f); e && std::find(e->mimeTypes.begin(), e->mimeTypes.end(), type) != e->mimeTypes.end())
                return e;
    }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntry::forBundle(const Foundation::Bundle& bundle, const std::string& executable) {
    auto identifier = bundle.bundleIdentifier();
    // An empty identifier would give the id ".desktop", so it counts as no identifier.
    if (!identifier || identifier->empty()) return std::nullopt;
    DesktopEntry e;
    e.id = *identifier + ".desktop";
    // The display name, then the bundle name, then the identifier, so the entry always has a name.
    e.name = infoString(bundle, "CFBundleDisplayName");
    if (e.name.empty()) e.name = infoString(bundle, "CFBundleName");
    if (e.name.empty()) e.name = *identifier;
    // GLib looks for the program before it expands field codes, so it would look for "%%" in
    // the path; such a program is started by the shell, which gets the path as an argument.
    e.exec = executable.find('%') == std::string::npos
                 ? quotedArgument(executable) + " %u"
                 : "sh -c " + quotedArgument("exec \"$0\" \"$@\"") + " " + quotedArgument(executable) + " %u";
    // Every non-empty string under each type's CFBundleURLSchemes becomes a lower-cased scheme
    // type; repeats are kept.
    if (auto* types = bundle.objectForInfoDictionaryKey("CFBundleURLTypes"); types && types->array())
        for (auto& type : *types->array())
            if (auto* schemes = type.find("CFBundleURLSchemes"); schemes && schemes->array())
                for (auto& scheme : *schemes->array())
                    if (scheme.string() && !scheme.string()->empty())
                        e.mimeTypes.push_back("x-scheme-handler/" + Foundation::lowercased(*scheme.string()));
    // The file name of `executable`, so the task bar groups the program's windows under this
    // entry.
    e.startupWMClass = windowClass(executable);
    const std::string iconName = infoString(bundle, "CFBundleIconName");
    // The @2x picture is tried before the plain one among the bundle's Assets resources; if
    // neither is found, the icon stays empty.
    if (!iconName.empty())
        for (const char* suffix : {"@2x.png", ".png"})
            if (auto url = bundle.urlForResource(iconName + suffix, "", "Assets")) {
                e.icon = url->path();
                break;
            }
    return e;
}

// For example, "/opt/app/bin/player" gives "player".
std::string DesktopEntry::windowClass(const std::string& executable) { return fs::path(executable).filename().string(); }

std::string DesktopEntry::windowClass() {
    std::error_code ec;
    // The running program's path read through /proc; if it cannot be read, the empty path gives an
    // empty class.
    return windowClass(fs::read_symlink("/proc/self/exe", ec).string());
}

std::string DesktopEntry::applicationIdentifier() const {
    const std::string suffix = ".desktop";
    // Only a real suffix is cut: "a.desktop" gives "a", while ".desktop" alone stays as it is.
    return id.size() > suffix.size() && id.compare(id.size() - suffix.size(), suffix.size(), suffix) == 0
               ? id.substr(0, id.size() - suffix.size())
               : id;
}

std::vector<std::string> DesktopEntry::commandLine(const std::string& url) const {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, quoted = false;
    // Pushes an argument only when one was started, so runs of blanks make no empty arguments,
    // while a pair of quotes makes one.
    auto finish = [&] {
        if (inArgument) args.push_back(current);
        current.clear();
        inArgument = false;
    };
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Field codes are expanded after the quoting is undone, so inside quotes too.
        if (c == '%' && i + 1 < exec.size()) {
            const char code = exec[++i];
            // Codes not handled here, such as %f, add nothing and leave the argument state
            // unchanged.
            if (code == '%') current += '%', inArgument = true;
            else if (code == 'u' || code == 'U') current += url, inArgument = true;
            else if (code == 'c') current += name, inArgument = true;
            else if (code == 'i' && !icon.empty() && !quoted) {
                // %i expands only outside quotes, and only when there is an icon; it ends any
                // argument being built and adds two of its own.
                finish();
                args.push_back("--icon");
                args.push_back(icon);
            }
        } else if (quoted) {
            // Inside quotes, a backslash makes the next character literal.
            if (c == '\\' && i + 1 < exec.size()) current += exec[++i];
            else if (c == '"') quoted = false;
            else current += c;
        } else if (c == ' ' || c == '\t') {
            finish();
        } else if (c == '"') {
            quoted = inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    finish();
    return args;
}

std::string DesktopEntry::text() const {
    // Writes the five fields that read recovers, plus fixed keys that are the same on every call.
    std::string t = "[Desktop Entry]\nType=Application\nVersion=1.5\nName=" + escaped(name) + "\nExec=" + escaped(exec) + "\n";
    if (!icon.empty()) t += "Icon=" + escaped(icon) + "\n";
    if (!mimeTypes.empty()) {
        t += "MimeType=";
        // Each type ends in a semicolon, which listValue ignores when reading it back.
        for (auto& m : mimeTypes) t += m + ";";
        t += "\n";
    }
    if (!startupWMClass.empty()) t += "StartupWMClass=" + escaped(startupWMClass) + "\n";
    // The start-up feedback a launcher shows is ended by a message from the started program;
    // a start that hands over to the running instance ends without a window, so none is promised.
    return t + "Terminal=false\nStartupNotify=false\nCategories=AudioVideo;Audio;\n";
}

bool DesktopEntry::install(std::string* error) {
    // Always the data home's applications folder, whatever folder the entry was read from.
    const std::string dir = dataHome() + "/applications";
    const std::string target = dir + "/" + id;
    const std::string contents = text();
    struct stat s {};
    // If stat fails, whether because nothing is there or for another reason, the code goes
    // straight to writing.
    if (::stat(target.c_str(), &s) == 0) {
        // The start would wait on a FIFO there until something reads it.
        if (!S_ISREG(s.st_mode)) {
            if (error) *error = "cannot write " + target + ": it is not a regular file";
            return false;
        }
        // An identical file is left untouched, so repeated installs do not rewrite it.
        if (readFile(target) == contents) {
            path = target;
            return true;
        }
    }
    std::error_code ec;
    // Errors are ignored here; an unusable folder shows up when the write below runs.
    fs::create_directories(dir, ec);
    // Whole or not at all, so the desktop never reads half an entry; a link there stays one.
    try {
        OutputFiles::OutputFile::writeText(target, contents);
    } catch (const OutputFiles::OutputFile::CannotWrite& e) {
        if (error) *error = e.what();
        return false;
    }
    // path is set only on success, and registerSchemes finds the folder through it.
    path = target;
    return true;
}

bool DesktopEntry::registerSchemes(std::string* error) const {
    // An entry with no schemes needs nothing in the cache.
    if (mimeTypes.empty()) return true;
    const std::string folder = fs::path(path).parent_path().string();
    const std::string cache = folder + "/mimeinfo.cache";
    // True only when each of the entry's types has a cache line that lists this id; a missing
    // cache lists nothing.
    auto listed = [&] {
        const auto handlers = group(readFile(cache).value_or(""), "MIME Cache");
        return std::all_of(mimeTypes.begin(), mimeTypes.end(), [&](const std::string& type) {
            return std::any_of(handlers.begin(), handlers.end(), [&](const auto& handler) {
                const auto ids = listValue(handler.second);
                return handler.first == type && std::find(ids.begin(), ids.end(), id) != ids.end();
            });
        });
    };
    // An entry with no path counts as done; if the cache already lists the entry, the tool is not
    // run.
    if (path.empty() || listed()) return true;
    std::string why;
    // The cache is read again afterwards, because a zero status alone does not show that the entry
    // was added.
    const auto status = runTool({"update-desktop-database", folder}, toolSeconds, why);
    // Three failures share one message: a nonzero status, a cache that still leaves the entry out,
    // or runTool's reason when the tool did not run or finish.
    if (status && *status != 0) why = "update-desktop-database ended with status " + std::to_string(*status);
    else if (status && !listed()) why = "update-desktop-database left " + id + " out of " + cache;
    else if (status) return true;
    if (error) *error = "the desktop's list of scheme handlers cannot be brought up to date: " + why;
    return false;
}

}  // namespace AppKit
