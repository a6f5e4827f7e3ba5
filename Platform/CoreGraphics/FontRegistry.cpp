#include "CoreGraphics/FontRegistry.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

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

// The face each file added its fonts with, by the file's resolved path: fontconfig keeps a copy
// of a file for every time it is given, and every lookup after goes through all of them.
std::map<std::string, Registered>& addedFiles() {
    static std::map<std::string, Registered> m;
    return m;
}

// The checks a font file passes before FreeType opens it; false with why in `problem`.
bool checkedFont(const std::string& path, std::string& problem) {
    // FreeType would wait on a FIFO for good.
    try {
        Foundation::ResourceFile::check(path, "a font", FontRegistry::largestFontFile);
        return true;
    } catch (const Foundation::NSError& error) {
        problem = error.localizedDescription();
        return false;
    }
}

// The file `path` leads to, through every link; absent with why in `problem`.
std::optional<std::filesystem::path> resolvedFile(const std::string& path, std::string& problem) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(path, error);
    if (!error) return real;
    if (checkedFont(path, problem)) problem = "The file \"" + path + "\" could not be read: " + error.message() + ".";
    return std::nullopt;
}

// The first face of the file `real`, which `path` leads to, adding the file to fontconfig the
// first time only; absent with why in `problem`. Under the text engine's lock.
std::optional<Registered> addOnce(const std::filesystem::path& real, const std::string& path, std::string& problem) {
    if (auto it = addedFiles().find(real.string()); it != addedFiles().end()) return it->second;
    if (!checkedFont(path, problem)) return std::nullopt;
    FcInit();
    const FcFontSet* fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    const int before = fonts ? fonts->nfont : 0;
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(real.c_str()))) {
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
    addedFiles().emplace(real.string(), face);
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
    const auto real = resolvedFile(path, why);
    const auto face = real ? addOnce(*real, path, why) : std::nullopt;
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

// The file a line of the list in `resources` names, resolved, once it is sure to lie inside
// that folder (`folder`, resolved): links are followed, but not out of it. Absent with why in
// `problem`.
std::optional<std::filesystem::path> fileInside(const std::filesystem::path& resources, const std::filesystem::path& folder,
                                                const std::string& file, std::string& problem) {
    const auto outside = [&]() -> std::optional<std::filesystem::path> {
        problem = "The font list of \"" + resources.string() + "\" names \"" + file + "\", which is not a file inside its folder.";
        return std::nullopt;
    };
    if (folder.empty() || !insideItsFolder(file)) return outside();
    auto real = resolvedFile((resources / file).string(), problem);
    if (!real) return std::nullopt;
    const std::filesystem::path inside = real->lexically_relative(folder);
    if (inside.empty() || *inside.begin() == ".." || inside == ".") return outside();
    return real;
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
        const std::string path = (resources / file).string();
        const auto real = fileInside(resources, folder, file, problem);
        const auto face = real ? addOnce(*real, path, problem) : std::nullopt;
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
