#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "CoreGraphics/Font.hpp"

namespace CoreGraphics {

// Process-wide fonts by PostScript name, on fontconfig. Thread-safe.
class FontRegistry {
public:
    // Adds a font file to the application's fonts and makes it answer to `postScriptName`
    // (which may differ from the name inside the file, as "Rocket" does). False when the
    // file cannot be read as a font, or is no regular file of at most largestFontFile bytes;
    // `problem` then says why. A file is opened once, without waiting, and closed again: the
    // font library is given a copy of its bytes (FontCopies), which it opens by name whenever it
    // needs the font. So whatever is put in the file's place later is never read, and no
    // descriptor is held per font. Where no copy can be made (no room, no folder to write, past
    // FontCopies::mostBytes) the library reads the file in place, by a path without links to
    // the file that was checked, where no other user can put anything in its place (else the
    // font is refused): the text looks the same, and a later change the user makes to the
    // file reaches it.
    static bool registerFontFile(const std::string& path, const std::string& postScriptName, std::string* problem = nullptr);
    // Registers every font a bundle's resources declare in "fonts.txt" ("<PostScriptName>
    // <file>" per line, file relative to the resources directory), the first mostFontsPerList
    // of them. Each file is opened relative to the resources directory's descriptor, following
    // links only while they stay inside it, so that none leads out even while the links change;
    // then as registerFontFile. Returns how many; what could not be read (the list itself, a
    // font) or lies outside, and the lines past the bound, are added to `problems`. A file named
    // again, by this list or any, is added only once.
    static int registerFonts(const std::string& resourcesDirectory, std::vector<std::string>* problems = nullptr);

    // The fonts one list may name. Our bundles ship three, and every weight and slant of a
    // few families stays far below; past it, the list is someone's mistake or attack, and
    // each name costs a file's parse and a place in every later lookup.
    static constexpr std::size_t mostFontsPerList = 256;

    // Far past any face a bundle ships; fontconfig maps the whole file.
    static constexpr std::size_t largestFontFile = 64 << 20;

    // What a request resolves to.
    struct Face {
        std::string family;  // the fontconfig family used
        std::string style;   // e.g. "Medium"
        bool fallback;       // true when the name was not found
    };
    static Face resolve(const Font& font);

    static constexpr const char* fallbackFamily = "DejaVu Sans";
    static constexpr const char* roundedFamily = "Dosis";
};

}  // namespace CoreGraphics
