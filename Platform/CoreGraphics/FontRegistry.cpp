#include "CoreGraphics/FontRegistry.hpp"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>
#include <vector>

#include "CoreGraphics/TextEngine.hpp"
#include "Foundation/NSError.hpp"
#include "Foundation/ResourceFile.hpp"

namespace CoreGraphics {

namespace {
struct Registered {
    std::string family, style;
    bool found = true;
};
std::map<std::string, Registered>& registered() {
    static std::map<std::string, Registered> m;
    return m;
}

std::string patternString(FcPattern* p, const char* key) {
    FcChar8* s = nullptr;
    return FcPatternGetString(p, key, 0, &s) == FcResultMatch && s ? reinterpret_cast<const char*>(s) : "";
}

// An installed or added face whose PostScript name is `name`.
bool findByPostScriptName(const std::string& name, Registered& out) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, nullptr);
    FcFontSet* fs = FcFontList(nullptr, pat, os);
    bool found = fs && fs->nfont > 0;
    if (found) out = {patternString(fs->fonts[0], FC_FAMILY), patternString(fs->fonts[0], FC_STYLE)};
    if (fs) FcFontSetDestroy(fs);
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return found;
}

// A font file opened once and checked; its bytes are taken through this descriptor only, and it
// is closed with the scope.
class OpenedFont {
public:
    OpenedFont() = default;
    OpenedFont(const OpenedFont&) = delete;
    OpenedFont& operator=(const OpenedFont&) = delete;
    ~OpenedFont() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Takes `fd`, a checked font file that `path` names. False with why in `problem`.
    bool take(int fd, const std::string& path, std::string& problem) {
        fd_ = fd;
        path_ = path;
        struct stat info {};
        if (::fstat(fd_, &info) != 0) {
            problem = "The file \"" + path + "\" could not be read: " + std::strerror(errno) + ".";
            return false;
        }
        identity_ = {info.st_dev, info.st_ino, info.st_size};
        return true;
    }
    // The file at `path`, links followed. False with why in `problem`.
    bool open(const std::string& path, std::string& problem) {
        try {
            return take(Foundation::ResourceFile::open(path, "a font", FontRegistry::largestFontFile), path, problem);
        } catch (const Foundation::NSError& error) {
            problem = error.localizedDescription();
            return false;
        }
    }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Which file it is (device, number and size). Once it is closed its number may be another
    // file's, so a file met again by it is told by its bytes (content()).
    using Identity = std::tuple<dev_t, ino_t, off_t>;
    Identity identity() const { return identity_; }
    // A hash of the bytes it holds; absent, with errno, when they cannot be read.
    std::optional<std::size_t> content() const {
        std::vector<char> buffer(1 << 16);
        std::size_t hash = 0;
        for (off_t at = 0; at <= off_t(FontRegistry::largestFontFile);) {
            const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return std::nullopt;
            if (n == 0) return hash;
            hash = hash * 0x100000001b3ull ^ std::hash<std::string_view>()(std::string_view(buffer.data(), std::size_t(n)));
            at += n;
        }
        errno = EFBIG;  // grown past the bound since it was checked
        return std::nullopt;
    }

private:
    int fd_ = -1;
    std::string path_;
    Identity identity_{};
};

// For the scope, a write past the process's file-size limit fails with EFBIG on this thread
// instead of ending the process: the signal the kernel sends this thread for it waits, blocked,
// and is taken back.
class FileSizeLimitFails {
public:
    FileSizeLimitFails() {
        sigset_t limit;
        sigemptyset(&limit);
        sigaddset(&limit, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &limit, &before_);
    }
    ~FileSizeLimitFails() {
        sigset_t limit;
        sigemptyset(&limit);
        sigaddset(&limit, SIGXFSZ);
        const timespec now{};
        if (!sigismember(&before_, SIGXFSZ))
            while (sigtimedwait(&limit, nullptr, &now) == SIGXFSZ) {
            }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    FileSizeLimitFails(const FileSizeLimitFails&) = delete;
    FileSizeLimitFails& operator=(const FileSizeLimitFails&) = delete;

private:
    sigset_t before_;
};

// The font library opens a font's file by name whenever it needs it again (fontconfig when it is
// added, HarfBuzz and FreeType at a text laid out or drawn much later, once more after the fonts
// change), so it is given a copy of the file's bytes in a folder of the process's own, where
// nothing can be put in its place: nothing is read through a name that may lead elsewhere by then
// (a FIFO, a link out), and no descriptor is held per font. The folder, in the user's runtime
// folder or else the temporary one, is made on the first copy and removed when the process ends;
// while it lives it holds a lock, and a start removes the folders whose process died without.
class FontCopies {
public:
    static FontCopies& shared() {
        static FontCopies copies;
        return copies;
    }
    FontCopies(const FontCopies&) = delete;
    FontCopies& operator=(const FontCopies&) = delete;

    // The path of a new copy of what `font` holds; absent with why in `problem`.
    std::optional<std::string> copy(const OpenedFont& font, std::string& problem) {
        const auto refuse = [&](const std::string& why) {
            problem = "The font \"" + font.path() + "\" could not be copied for the font library: " + why + ".";
            return std::nullopt;
        };
        if (folderFd_ < 0 && !make()) return refuse(std::strerror(errno));
        std::string extension = std::filesystem::path(font.path()).extension().string();
        if (extension.size() > 8 || extension.find_first_not_of(".abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos)
            extension = ".font";
        const std::string name = std::to_string(++made_) + extension;
        const int out = ::openat(folderFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out < 0) return refuse(std::strerror(errno));
        const FileSizeLimitFails limit;
        // From the start, whatever was read through the descriptor before; no further than the
        // bound, whatever the file grew to since it was checked.
        std::vector<char> buffer(1 << 16);
        std::size_t copied = 0;
        int failed = 0;
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(font.fd(), buffer.data(), buffer.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failed = n < 0 ? errno : 0;
                break;
            }
            copied += std::size_t(n);
            at += n;
            if (copied > FontRegistry::largestFontFile) {
                failed = EFBIG;
                break;
            }
            for (ssize_t written = 0; written < n && !failed;) {
                const ssize_t w = ::write(out, buffer.data() + written, std::size_t(n - written));
                if (w < 0 && errno != EINTR) failed = errno;
                if (w > 0) written += w;
            }
            if (failed) break;
        }
        if (::close(out) != 0 && !failed) failed = errno;
        if (failed) {
            ::unlinkat(folderFd_, name.c_str(), 0);
            return refuse(std::strerror(failed));
        }
        return folder_ + "/" + name;
    }
    // A copy the font library did not take.
    void remove(const std::string& copy) {
        ::unlinkat(folderFd_, std::filesystem::path(copy).filename().c_str(), 0);
    }

private:
    static constexpr const char* prefix = "vantrel-fonts-";

    FontCopies() = default;
    // In the process that made it: a child forked from it leaves the folder to its parent.
    ~FontCopies() {
        if (folderFd_ < 0 || ::getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        ::close(folderFd_);
    }

    static std::filesystem::path base() {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        std::error_code error;
        if (runtime && *runtime == '/' && std::filesystem::is_directory(runtime, error)) return runtime;
        return std::filesystem::temp_directory_path(error);
    }

    // Made under a hidden name, locked, then given its own: a folder of the visible name that
    // is not locked is one whose process died.
    bool make() {
        const std::filesystem::path at = base();
        std::string made = (at / ("." + std::string(prefix) + "XXXXXX")).string();
        if (!::mkdtemp(made.data())) return false;
        const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const std::string named = (at / (prefix + std::filesystem::path(made).filename().string().substr(1 + std::strlen(prefix)))).string();
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int why = errno;
            if (fd >= 0) ::close(fd);
            ::rmdir(made.c_str());
            errno = why;
            return false;
        }
        folderFd_ = fd;
        // Where a folder of that name is left from long ago, this one keeps its hidden name.
        folder_ = ::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, named.c_str(), RENAME_NOREPLACE) == 0 ? named : made;
        owner_ = ::getpid();
        removeLeftovers(at);
        return true;
    }

    // The folders of processes of this user that ended without removing theirs.
    void removeLeftovers(const std::filesystem::path& at) const {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(at, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0 || entry.path() == folder_) continue;
            const int fd = ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            struct stat info {};
            if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                std::error_code ignored;
                std::filesystem::remove_all(entry.path(), ignored);
            }
            ::close(fd);
        }
    }

    std::string folder_;
    int folderFd_ = -1;
    pid_t owner_ = 0;
    unsigned long made_ = 0;
};

// The face each file added its fonts with, by the file, and what the file held: fontconfig keeps
// a copy of a file for every time it is given, and every lookup after goes through all of them.
struct Added {
    Registered face;
    std::size_t content;
};
std::map<OpenedFont::Identity, Added>& addedFiles() {
    static std::map<OpenedFont::Identity, Added> m;
    return m;
}

// The first face of the opened `file`, adding a copy of it to fontconfig the first time only;
// absent with why in `problem`. `known` holds the files found added already in the same
// registration, whose bytes cannot have changed meanwhile. Under the text engine's lock.
std::optional<Registered> addOnce(const OpenedFont& file, std::set<OpenedFont::Identity>& known, std::string& problem) {
    const auto it = addedFiles().find(file.identity());
    if (it != addedFiles().end() && known.count(file.identity())) return it->second.face;
    const auto content = file.content();
    if (!content) {
        problem = "The file \"" + file.path() + "\" could not be read: " + std::strerror(errno) + ".";
        return std::nullopt;
    }
    known.insert(file.identity());
    if (it != addedFiles().end() && it->second.content == *content) return it->second.face;
    const auto copy = FontCopies::shared().copy(file, problem);
    if (!copy) return std::nullopt;
    FcInit();
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    const int before = fonts ? fonts->nfont : 0;
    // The file's faces are appended to the application's set, its first face first.
    const bool added = FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(copy->c_str()));
    fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    if (!added || !fonts || fonts->nfont <= before) {
        FontCopies::shared().remove(*copy);
        problem = added ? "The font \"" + file.path() + "\" could not be added." : "The file \"" + file.path() + "\" is not a font.";
        return std::nullopt;
    }
    const Registered face{patternString(fonts->fonts[before], FC_FAMILY), patternString(fonts->fonts[before], FC_STYLE)};
    addedFiles()[file.identity()] = {face, *content};
    return face;
}

// After names were given faces. Under the text engine's lock.
void fontsAdded() {
    // A name looked up before may now be found under its own name too.
    for (auto it = registered().begin(); it != registered().end();) it = it->second.found ? std::next(it) : registered().erase(it);
    TextEngine::fontsChanged();
}
}  // namespace

bool FontRegistry::registerFontFile(const std::string& path, const std::string& postScriptName, std::string* problem) {
    std::string why;
    std::lock_guard g(TextEngine::lock());
    OpenedFont file;
    std::set<OpenedFont::Identity> known;
    const auto face = file.open(path, why) ? addOnce(file, known, why) : std::nullopt;
    if (!face) {
        if (problem) *problem = why;
        return false;
    }
    registered()[postScriptName] = *face;
    fontsAdded();
    return true;
}

namespace {
// A bundle's list names its own files: nothing absolute, nothing reached through "..".
bool insideItsFolder(const std::string& file) {
    const std::filesystem::path p(file);
    if (p.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The file a line of the list in `resources` (open as `folder`) names, opened inside that
// folder: links are followed, but never out of it, even while they change. False with why in
// `problem`.
bool opensInside(OpenedFont& opened, int folder, const std::filesystem::path& resources, const std::string& file,
                 std::string& problem) {
    const auto outside = [&] {
        problem = "The font list of \"" + resources.string() + "\" names \"" + file + "\", which is not a file inside its folder.";
        return false;
    };
    if (!insideItsFolder(file)) return outside();
    const std::string path = (resources / file).string();
    try {
        const auto fd = Foundation::ResourceFile::openBeneath(folder, file, path, "a font", FontRegistry::largestFontFile);
        return fd ? opened.take(*fd, path, problem) : outside();
    } catch (const Foundation::NSError& error) {
        problem = error.localizedDescription();
        return false;
    }
}

// A folder held open for the scope.
struct OpenFolder {
    int fd;
    explicit OpenFolder(const std::filesystem::path& path) : fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
    ~OpenFolder() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

int FontRegistry::registerFonts(const std::string& resourcesDirectory, std::vector<std::string>* problems) {
    const auto note = [&](const std::string& problem) {
        if (problems) problems->push_back(problem);
    };
    const std::filesystem::path resources(resourcesDirectory);
    std::optional<Foundation::Data> list;
    try {
        list = Foundation::ResourceFile::readIfPresent((resources / "fonts.txt").string(), "a font list");
    } catch (const Foundation::NSError& error) {
        note(error.localizedDescription());
    }
    if (!list) return 0;
    const OpenFolder folder(resources);
    if (folder.fd < 0) {
        note("The folder \"" + resources.string() + "\" of a font list could not be opened: " + std::strerror(errno) + ".");
        return 0;
    }
    std::istringstream in(std::string(list->begin(), list->end()));
    int n = 0;
    std::size_t fonts = 0;
    std::string line;
    std::set<OpenedFont::Identity> known;
    std::lock_guard g(TextEngine::lock());
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string name, file, problem;
        if (!(ls >> name >> file) || name[0] == '#') continue;
        if (++fonts > mostFontsPerList) continue;
        OpenedFont opened;
        const auto face = opensInside(opened, folder.fd, resources, file, problem) ? addOnce(opened, known, problem) : std::nullopt;
        if (!face) {
            note(problem);
            continue;
        }
        registered()[name] = *face;
        ++n;
    }
    if (fonts > mostFontsPerList)
        note("The font list of \"" + resources.string() + "\" names " + std::to_string(fonts) + " fonts, more than the " +
             std::to_string(mostFontsPerList) + " one list may name; the last " + std::to_string(fonts - mostFontsPerList) +
             " are not registered.");
    if (n > 0) fontsAdded();
    return n;
}

FontRegistry::Face FontRegistry::resolve(const Font& font) {
    std::lock_guard g(TextEngine::lock());
    if (font.isSystem()) return {font.rounded ? roundedFamily : fallbackFamily, "", false};
    auto& m = registered();
    if (auto it = m.find(font.name); it != m.end())
        return it->second.found ? Face{it->second.family, it->second.style, false} : Face{fallbackFamily, "", true};
    FcInit();
    Registered r;
    if (!findByPostScriptName(font.name, r)) r = {"", "", false};  // remembered until fonts change
    m[font.name] = r;
    return r.found ? Face{r.family, r.style, false} : Face{fallbackFamily, "", true};
}

}  // namespace CoreGraphics
