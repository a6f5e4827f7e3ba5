#include "CoreGraphics/FontRegistry.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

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

// A font file opened once, for good or for the scope: fontconfig, HarfBuzz and cairo are given
// the descriptor's /proc/self/fd name, never the file's own, so what they read is the file that
// was checked, whatever is renamed into its place later (a FIFO would keep them waiting for
// good, at a glyph drawn long after). Links are followed at the one open only.
class OpenedFont {
public:
    OpenedFont() = default;
    OpenedFont(const OpenedFont&) = delete;
    OpenedFont& operator=(const OpenedFont&) = delete;
    ~OpenedFont() {
        if (fd_ >= 0) ::close(fd_);
    }
    // False with why in `problem`: no regular file of at most largestFontFile bytes.
    bool open(const std::string& path, std::string& problem) {
        try {
            fd_ = Foundation::ResourceFile::open(path, "a font", FontRegistry::largestFontFile);
        } catch (const Foundation::NSError& error) {
            problem = error.localizedDescription();
            return false;
        }
        std::error_code error;
        real_ = std::filesystem::read_symlink(name(), error);
        struct stat info {};
        if (error || ::fstat(fd_, &info) != 0) {
            problem = "The file \"" + path + "\" could not be read: " + (error ? error.message() : std::strerror(errno)) + ".";
            return false;
        }
        identity_ = {info.st_dev, info.st_ino};
        return true;
    }
    // Where the opened file lies, and which file it is.
    const std::filesystem::path& real() const { return real_; }
    std::pair<dev_t, ino_t> identity() const { return identity_; }
    std::string name() const { return "/proc/self/fd/" + std::to_string(fd_); }
    // Open for as long as the process runs: the font library holds on to its name.
    void keep() { fd_ = -1; }

private:
    int fd_ = -1;
    std::filesystem::path real_;
    std::pair<dev_t, ino_t> identity_{};
};

// The face each file added its fonts with, by the file (device and inode): fontconfig keeps a
// copy of a file for every time it is given, and every lookup after goes through all of them.
std::map<std::pair<dev_t, ino_t>, Registered>& addedFiles() {
    static std::map<std::pair<dev_t, ino_t>, Registered> m;
    return m;
}

// The first face of the opened `file` (named `path`), adding it to fontconfig the first time
// only; absent with why in `problem`. Under the text engine's lock.
std::optional<Registered> addOnce(OpenedFont& file, const std::string& path, std::string& problem) {
    if (auto it = addedFiles().find(file.identity()); it != addedFiles().end()) return it->second;
    FcInit();
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    const int before = fonts ? fonts->nfont : 0;
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.name().c_str()))) {
        problem = "The file \"" + path + "\" is not a font.";
        return std::nullopt;
    }
    // The file's faces are appended to the application's set, its first face first.
    fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    if (!fonts || fonts->nfont <= before) {
        problem = "The font \"" + path + "\" could not be added.";
        return std::nullopt;
    }
    const Registered face{patternString(fonts->fonts[before], FC_FAMILY), patternString(fonts->fonts[before], FC_STYLE)};
    addedFiles().emplace(file.identity(), face);
    file.keep();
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
    const auto face = file.open(path, why) ? addOnce(file, path, why) : std::nullopt;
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

// Whether the file a line of the list in `resources` names, opened, lies inside that folder
// (`folder`, resolved): links are followed, but not out of it. False with why in `problem`.
bool opensInside(OpenedFont& opened, const std::filesystem::path& resources, const std::filesystem::path& folder,
                 const std::string& file, std::string& problem) {
    const auto outside = [&] {
        problem = "The font list of \"" + resources.string() + "\" names \"" + file + "\", which is not a file inside its folder.";
        return false;
    };
    const auto liesOutside = [&](const std::filesystem::path& real) {
        const std::filesystem::path inside = real.lexically_relative(folder);
        return inside.empty() || *inside.begin() == ".." || inside == ".";
    };
    if (folder.empty() || !insideItsFolder(file)) return outside();
    // Where the name leads now, so that nothing outside is opened; then where the file opened
    // lies, which is what counts.
    std::error_code error;
    if (const auto now = std::filesystem::canonical(resources / file, error); !error && liesOutside(now)) return outside();
    if (!opened.open((resources / file).string(), problem)) return false;
    return liesOutside(opened.real()) ? outside() : true;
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
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(resources, error);  // empty when it fails
    std::istringstream in(std::string(list->begin(), list->end()));
    int n = 0;
    std::size_t fonts = 0;
    std::string line;
    std::lock_guard g(TextEngine::lock());
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string name, file, problem;
        if (!(ls >> name >> file) || name[0] == '#') continue;
        if (++fonts > mostFontsPerList) continue;
        OpenedFont opened;
        const auto face = opensInside(opened, resources, folder, file, problem) ? addOnce(opened, (resources / file).string(), problem)
                                                                                 : std::nullopt;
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
