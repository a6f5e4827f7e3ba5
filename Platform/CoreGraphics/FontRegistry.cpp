#include "CoreGraphics/FontRegistry.hpp"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>
#include <vector>

#include "CoreGraphics/FontCopies.hpp"
#include "CoreGraphics/TextEngine.hpp"
#include "Foundation/NSError.hpp"
#include "Foundation/ResourceFile.hpp"
#include "Runtime/FileDescriptor.hpp"
#include "Runtime/UserFolder.hpp"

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
    // Takes `fd`, a checked font file that `path` names. False with why in `problem`.
    bool take(int fd, const std::string& path, std::string& problem) {
        fd_.reset(fd);
        path_ = path;
        struct stat info {};
        if (::fstat(fd_.get(), &info) != 0) {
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
    int fd() const { return fd_.get(); }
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
            const ssize_t n = ::pread(fd(), buffer.data(), buffer.size(), at);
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
    Runtime::FileDescriptor fd_;
    std::string path_;
    Identity identity_{};
};

// Where no copy can be made, the font library reads the file itself: by a path without links
// to the very file that was checked, along which no other user can put anything in its place.
// Absent with why in `problem`.
std::optional<std::string> inPlace(const OpenedFont& font, std::string& problem) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(font.path().c_str(), nullptr), &std::free);
    if (!real) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    const Runtime::FileDescriptor file = Runtime::UserFolder::openUnswappable(real.get(), O_PATH);
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0) {
        problem = errno == EPERM ? "another user can change " + std::string(real.get()) + " or a folder on its way" : std::strerror(errno);
        return std::nullopt;
    }
    if (info.st_dev != std::get<0>(font.identity()) || info.st_ino != std::get<1>(font.identity())) {
        problem = "it was replaced since it was opened";
        return std::nullopt;
    }
    return std::string(real.get());
}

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

// The first face of the opened `file`, adding it to fontconfig (a copy, else the file in place)
// the first time only;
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
    std::string notCopied, notInPlace;
    const auto copy = FontCopies::shared().copy(file.fd(), file.path(), FontRegistry::largestFontFile, notCopied);
    const auto added = copy ? copy : inPlace(file, notInPlace);
    if (!added) {
        problem = "The font \"" + file.path() + "\" could not be copied for the font library (" + notCopied +
                  "), nor read in place: " + notInPlace + ".";
        return std::nullopt;
    }
    FcInit();
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    const int before = fonts ? fonts->nfont : 0;
    // The file's faces are appended to the application's set, its first face first.
    const bool taken = FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(added->c_str()));
    fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    if (!taken || !fonts || fonts->nfont <= before) {
        if (copy) FontCopies::shared().remove(*copy);
        problem = taken ? "The font \"" + file.path() + "\" could not be added." : "The file \"" + file.path() + "\" is not a font.";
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
    const Runtime::FileDescriptor folder(::open(resources.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) {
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
        const auto face = opensInside(opened, folder.get(), resources, file, problem) ? addOnce(opened, known, problem) : std::nullopt;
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
