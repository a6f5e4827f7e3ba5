#include "CoreGraphics/TextEngine.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CoreGraphics/FontRegistry.hpp"
#include "CoreGraphics/RecentCache.hpp"

namespace CoreGraphics {

namespace {
PangoFontMap* fontMap() {
    static PangoFontMap* map = pango_cairo_font_map_new();
    return map;
}

// Metrics are unhinted and glyph positions unrounded, so a layout measures the same at
// every scale it is later drawn at.
PangoContext* context() {
    static PangoContext* ctx = [] {
        PangoContext* c = pango_font_map_create_context(fontMap());
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, opts);
        cairo_font_options_destroy(opts);
        pango_context_set_round_glyph_positions(c, FALSE);
        return c;
    }();
    return ctx;
}

PangoWeight systemWeight(FontWeight w) {
    switch (w) {
        case FontWeight::ultraLight: return PANGO_WEIGHT_ULTRALIGHT;
        case FontWeight::thin: return PANGO_WEIGHT_THIN;
        case FontWeight::light: return PANGO_WEIGHT_LIGHT;
        case FontWeight::regular: return PANGO_WEIGHT_NORMAL;
        case FontWeight::medium: return PANGO_WEIGHT_MEDIUM;
        case FontWeight::semibold: return PANGO_WEIGHT_SEMIBOLD;
        case FontWeight::bold: return PANGO_WEIGHT_BOLD;
        case FontWeight::heavy: return PANGO_WEIGHT_HEAVY;
        case FontWeight::black: return PANGO_WEIGHT_ULTRAHEAVY;
    }
    return PANGO_WEIGHT_NORMAL;
}

// Resolved faces by request (name and weight), without size: resolving goes through
// fontconfig's lists, far too slow to repeat for every measured string.
std::map<std::pair<std::string, int>, PangoFontDescription*>& faceCache() {
    static std::map<std::pair<std::string, int>, PangoFontDescription*> cache;
    return cache;
}

guint16 channel(double v) { return guint16(std::clamp(v, 0.0, 1.0) * 65535 + 0.5); }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// An address in a text: the byte range of a run of non-space characters with a "scheme://" in
// it (brackets and punctuation around it included), and where its host begins.
struct Address {
    std::size_t from, to, host;
};

std::vector<Address> addresses(const std::string& s) {
    std::vector<Address> found;
    for (std::size_t at = s.find("://"); at != std::string::npos; at = s.find("://", at + 3)) {
        const char last = at > 0 ? s[at - 1] : ' ';
        if (!((last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') || (last >= '0' && last <= '9'))) continue;
        std::size_t start = at, end = at + 3;
        while (start > 0 && !isSpace(s[start - 1])) --start;
        while (end < s.size() && !isSpace(s[end])) ++end;
        found.push_back({start, end, at + 3});
        at = end - 3;
    }
    return found;
}

// The attributes of a layout, handed to pango in the order of where they start: pango looks
// for the place of an attribute added out of order from the start of its list, so a text of
// many addresses would cost its length times their number.
class Attributes {
public:
    Attributes() = default;
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    ~Attributes() {
        for (PangoAttribute* a : all_) pango_attribute_destroy(a);
    }
    // Takes `a` for the bytes [from, to).
    void add(PangoAttribute* a, std::size_t from, std::size_t to) {
        a->start_index = guint(from);
        a->end_index = guint(to);
        all_.push_back(a);
    }
    // A list of them all, in order of their start. Caller unrefs.
    PangoAttrList* list() {
        std::stable_sort(all_.begin(), all_.end(),
                         [](const PangoAttribute* a, const PangoAttribute* b) { return a->start_index < b->start_index; });
        PangoAttrList* list = pango_attr_list_new();
        for (const PangoAttribute* a : all_) pango_attr_list_insert(list, pango_attribute_copy(a));
        return list;
    }

private:
    std::vector<PangoAttribute*> all_;
};

// Pango shapes what is left of an item again at every line it breaks, so a long paragraph
// would cost its length times its lines. Items of about shortItem bytes keep wrapping linear,
// each character shaped a few times at most: a long text is cut into them after a space or a
// '/' where one comes soon, where no shaping joins the characters either side, and else where
// pango may break a word (so a word or a number of any length is cut too, its characters
// shaped apart only there). An attribute that moves nothing, rise 0, is what tells pango to
// start an item. Texts up to longText bytes, every label and message, stay as they are. `s` is
// pango's copy of the text.
void keepItemsShort(Attributes& attrs, std::string_view s) {
    constexpr std::size_t longText = 1024, shortItem = 256;
    if (s.size() <= longText) return;
    std::vector<PangoLogAttr> breaks;
    bool cutInsideAWord = false;
    for (std::size_t from = 0; from < s.size();) {
        std::size_t to = s.size();
        if (s.size() - from > shortItem) {
            // Looked for in a window of the text only, so that a word of any length is gone
            // over a bounded number of times.
            const std::size_t look = from + shortItem, end = std::min(s.size(), look + shortItem);
            const std::size_t cut = s.substr(0, end).find_first_of(" /", look);
            if (cut != std::string_view::npos) {
                to = cut + 1;
            } else {
                // The first place after `look` where a word may break, by pango's rules for the
                // characters around it; failing one (a window of marks on one letter), the
                // window's end. Both on a whole character.
                const auto whole = [&](std::size_t at) {
                    while (at > from && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
                    return at;
                };
                const std::size_t at = whole(look), last = end == s.size() ? end : whole(end);
                to = last;
                const char* window = s.data() + at;
                const int length = int(last - at), characters = int(g_utf8_strlen(window, length));
                breaks.resize(std::size_t(characters) + 1);
                pango_get_log_attrs(window, length, 0, pango_language_get_default(), breaks.data(), characters + 1);
                const char* p = g_utf8_next_char(window);
                for (int i = 1; i < characters; ++i, p = g_utf8_next_char(p))
                    if (breaks[std::size_t(i)].is_char_break) {
                        to = std::size_t(p - s.data());
                        break;
                    }
                cutInsideAWord = true;
            }
        }
        attrs.add(pango_attr_rise_new(0), from, to);
        from = to;
    }
    // Pango adds the hyphen of a line that ends where an item does without measuring it, so a
    // word cut into items breaks without one, as an address does. One attribute for the whole
    // text, since pango goes over the paragraph for each.
    if (cutInsideAWord) attrs.add(pango_attr_insert_hyphens_new(FALSE), 0, s.size());
}

// Where the text's characters end, by byte, laid out on one line per paragraph: the advance of
// every cluster summed up to each byte, so that the width of bytes [from, to) is at[to] -
// at[from], whatever the direction of the runs around them. One pass over the glyphs.
std::vector<std::int64_t> advancesByByte(PangoLayout* layout, const char* s, std::size_t size) {
    std::vector<std::int64_t> at(size + 1, 0);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
        if (!run) continue;
        const int step = run->item->analysis.level % 2 ? -1 : 1;  // right to left: glyphs in reverse
        PangoGlyphItemIter cluster;
        for (gboolean more = pango_glyph_item_iter_init_start(&cluster, run, s); more;
             more = pango_glyph_item_iter_next_cluster(&cluster)) {
            std::int64_t width = 0;
            for (int g = cluster.start_glyph; g != cluster.end_glyph; g += step) width += run->glyphs->glyphs[g].geometry.width;
            at[std::size_t(cluster.start_index) + 1] += width;
        }
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    for (std::size_t i = 1; i < at.size(); ++i) at[i] += at[i - 1];
    return at;
}

// An address broken over two lines is hard to read and to copy: wrapped text keeps each one
// whole on a line where it fits. One wider than the line breaks only after a '/' of its path
// (the scheme stays with its host), and a part of it wider still breaks wherever text may,
// so that nothing reaches past the line; no break adds a hyphen to it. A text keeps at most
// mostAddressPieces pieces so (an address kept whole is one), of as many addresses at most:
// past them, the rest breaks wherever text may, since pango goes over the paragraph from its
// start for each piece and each address. Widths come from the text laid out on one line, each
// address measured by its own glyphs: in a right-to-left paragraph the cursor positions around
// an address need not be its ends. `layout` holds the text and its fonts, not yet a width.
void keepAddressesReadable(PangoLayout* layout, Attributes& attrs, const std::string& s, int lineWidth) {
    const auto found = addresses(s);
    if (found.empty()) return;
    int count = 0;
    const PangoLogAttr* breaks = pango_layout_get_log_attrs_readonly(layout, &count);
    // Pango's copy of the text, as long as `s` with any byte that is no UTF-8 replaced.
    const char* text = pango_layout_get_text(layout);
    const auto at = advancesByByte(layout, text, s.size());
    // Breaks are by character, the text by byte: counted along, forward only.
    std::size_t byte = 0;
    long character = 0;
    auto breaksBefore = [&](std::size_t index) {
        for (; byte < index; ++character) byte = std::size_t(g_utf8_next_char(text + byte) - text);
        return character < count && breaks[character].is_line_break;
    };
    int pieces = 0, looked = 0;
    auto keepTogetherIfItFits = [&](std::size_t from, std::size_t to) {
        if (at[to] - at[from] > lineWidth) return false;
        attrs.add(pango_attr_allow_breaks_new(FALSE), from, to);
        ++pieces;
        return true;
    };
    for (const auto& address : found) {
        if (pieces >= TextEngine::mostAddressPieces || ++looked > TextEngine::mostAddressPieces) break;
        attrs.add(pango_attr_insert_hyphens_new(FALSE), address.from, address.to);
        if (keepTogetherIfItFits(address.from, address.to)) continue;
        std::size_t part = address.from;
        for (std::size_t slash = s.find('/', address.host + 1);
             slash != std::string::npos && slash + 1 < address.to && pieces < TextEngine::mostAddressPieces; slash = s.find('/', slash + 1)) {
            if (!breaksBefore(slash + 1)) continue;
            keepTogetherIfItFits(part, slash + 1);
            part = slash + 1;
        }
        if (pieces < TextEngine::mostAddressPieces) keepTogetherIfItFits(part, address.to);
    }
    PangoAttrList* kept = attrs.list();
    pango_layout_set_attributes(layout, kept);
    pango_attr_list_unref(kept);
}
}  // namespace

std::recursive_mutex& TextEngine::lock() {
    static std::recursive_mutex m;
    return m;
}

namespace {
unsigned long generation = 0;  // under TextEngine::lock()

// Holds one reference to a layout.
class LayoutRef {
public:
    explicit LayoutRef(PangoLayout* layout) : layout_(layout) {}
    LayoutRef(LayoutRef&& other) noexcept : layout_(std::exchange(other.layout_, nullptr)) {}
    LayoutRef& operator=(LayoutRef&& other) noexcept {
        std::swap(layout_, other.layout_);
        return *this;
    }
    ~LayoutRef() {
        if (layout_) g_object_unref(layout_);
    }
    PangoLayout* get() const { return layout_; }

private:
    PangoLayout* layout_;
};

// Under TextEngine::lock(); emptied when the fonts change. Never destroyed: text may be
// drawn by objects that die at exit.
RecentCache<TextEngine::LayoutKey, LayoutRef, TextEngine::LayoutKeyHash>& sharedLayouts() {
    static auto* cache = new RecentCache<TextEngine::LayoutKey, LayoutRef, TextEngine::LayoutKeyHash>(512);
    return *cache;
}
}  // namespace

std::size_t TextEngine::LayoutKeyHash::operator()(const LayoutKey& k) const {
    std::size_t h = std::hash<int>()(k.layoutWidth);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::size_t(k.text.paragraph.alignment) * 8 + std::size_t(k.text.paragraph.lineBreakMode));
    for (const auto& run : k.text.runs) {
        mix(std::hash<std::string>()(run.text));
        mix(std::hash<std::string>()(run.font.name));
        mix(std::hash<double>()(run.font.size));
    }
    return h;
}

PangoLayout* TextEngine::sharedLayout(const AttributedText& text, double width) {
    std::lock_guard g(lock());
    LayoutKey key{text, layoutWidth(text, width)};
    LayoutRef* entry = sharedLayouts().find(key);
    if (!entry) entry = &sharedLayouts().insert(std::move(key), LayoutRef(makeLayout(text, width)));
    return PANGO_LAYOUT(g_object_ref(entry->get()));
}

unsigned long TextEngine::fontGeneration() {
    std::lock_guard g(lock());
    return generation;
}

int TextEngine::layoutWidth(const AttributedText& text, double width) {
    if (!(width > 0) || text.paragraph.lineBreakMode == LineBreakMode::byClipping) return -1;
    // Pango widths are ints of 1/1024 pt: keep absurd boxes representable.
    return int(std::min(width, 1e6) * PANGO_SCALE);
}

void TextEngine::fontsChanged() {
    std::lock_guard g(lock());
    ++generation;
    sharedLayouts().clear();
    for (auto& [key, d] : faceCache()) pango_font_description_free(d);
    faceCache().clear();
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap()));
    pango_context_changed(context());
}

PangoFontDescription* TextEngine::describe(const Font& font) {
    std::lock_guard g(lock());
    auto key = std::pair{font.name, font.isSystem() ? int(font.weight) + (font.rounded ? 100 : 0) : 0};
    auto& slot = faceCache()[key];
    if (!slot) slot = describeFace(font);
    PangoFontDescription* d = pango_font_description_copy(slot);
    pango_font_description_set_absolute_size(d, std::max(1.0, font.size) * PANGO_SCALE);
    return d;
}

PangoFontDescription* TextEngine::describeFace(const Font& font) {
    auto face = FontRegistry::resolve(font);
    PangoFontDescription* d = nullptr;
    if (!face.style.empty()) {
        // Weight and slant as fontconfig reads them from the face's style name.
        FcPattern* p = FcPatternCreate();
        FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family.c_str()));
        FcPatternAddString(p, FC_STYLE, reinterpret_cast<const FcChar8*>(face.style.c_str()));
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
        FcFontSet* fs = FcFontList(nullptr, p, os);
        if (fs && fs->nfont > 0) d = pango_fc_font_description_from_pattern(fs->fonts[0], FALSE);
        if (fs) FcFontSetDestroy(fs);
        FcObjectSetDestroy(os);
        FcPatternDestroy(p);
    }
    if (!d) {
        d = pango_font_description_new();
        pango_font_description_set_family(d, face.family.c_str());
        if (font.isSystem()) pango_font_description_set_weight(d, systemWeight(font.weight));
    }
    return d;
}

PangoLayout* TextEngine::makeLayout(const AttributedText& text, double width) {
    std::lock_guard g(lock());
    PangoLayout* layout = pango_layout_new(context());
    std::string s = text.string();
    pango_layout_set_text(layout, s.c_str(), int(s.size()));

    Attributes attrs;
    std::size_t start = 0;
    for (auto& run : text.runs) {
        const std::size_t end = start + run.text.size();
        auto add = [&](PangoAttribute* a) { attrs.add(a, start, end); };
        PangoFontDescription* d = describe(run.font);
        add(pango_attr_font_desc_new(d));
        pango_font_description_free(d);
        auto c = run.color.displayColor();
        add(pango_attr_foreground_new(channel(c.r), channel(c.g), channel(c.b)));
        // Pango reads an alpha of 0 as "not set", which draws opaque: the least it takes is
        // still invisible once drawn.
        add(pango_attr_foreground_alpha_new(std::max<guint16>(1, channel(c.a))));
        if (run.background) {
            auto b = run.background->displayColor();
            add(pango_attr_background_new(channel(b.r), channel(b.g), channel(b.b)));
            add(pango_attr_background_alpha_new(std::max<guint16>(1, channel(b.a))));
        }
        start = end;
    }
    const int w = layoutWidth(text, width);
    const bool wraps = w >= 0 && (text.paragraph.lineBreakMode == LineBreakMode::byWordWrapping ||
                                  text.paragraph.lineBreakMode == LineBreakMode::byCharWrapping);
    if (wraps) keepItemsShort(attrs, std::string_view(pango_layout_get_text(layout), s.size()));
    PangoAttrList* list = attrs.list();
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    if (!text.runs.empty()) {
        // Line height of an empty text follows its font.
        PangoFontDescription* d = describe(text.runs.front().font);
        pango_layout_set_font_description(layout, d);
        pango_font_description_free(d);
    }
    if (wraps && text.paragraph.lineBreakMode == LineBreakMode::byWordWrapping) keepAddressesReadable(layout, attrs, s, w);

    const auto& p = text.paragraph;
    switch (p.alignment) {
        case TextAlignment::center: pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER); break;
        case TextAlignment::right: pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT); break;
        case TextAlignment::justified: pango_layout_set_justify(layout, TRUE); break;
        default: pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT); break;
    }
    if (w >= 0) {
        pango_layout_set_width(layout, w);
        switch (p.lineBreakMode) {
            case LineBreakMode::byWordWrapping: pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR); break;
            case LineBreakMode::byCharWrapping: pango_layout_set_wrap(layout, PANGO_WRAP_CHAR); break;
            case LineBreakMode::byClipping: break;
            case LineBreakMode::byTruncatingHead:
            case LineBreakMode::byTruncatingMiddle:
            case LineBreakMode::byTruncatingTail:
                pango_layout_set_height(layout, -1);
                pango_layout_set_ellipsize(layout, p.lineBreakMode == LineBreakMode::byTruncatingHead     ? PANGO_ELLIPSIZE_START
                                                   : p.lineBreakMode == LineBreakMode::byTruncatingMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                                          : PANGO_ELLIPSIZE_END);
                break;
        }
    }
    return layout;
}

double TextEngine::alignmentOffset(PangoLayout* layout, const AttributedText& text, double boxWidth) {
    const int layoutWidth = pango_layout_get_width(layout);
    if (layoutWidth > 0 || boxWidth <= 0) return 0;
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return alignmentOffset(text.paragraph.alignment, layoutWidth, double(logical.width) / PANGO_SCALE, boxWidth);
}

double TextEngine::alignmentOffset(TextAlignment alignment, int layoutWidth, double logicalWidth, double boxWidth) {
    if (layoutWidth > 0 || boxWidth <= 0) return 0;
    switch (alignment) {
        case TextAlignment::center: return (boxWidth - logicalWidth) / 2;
        case TextAlignment::right: return boxWidth - logicalWidth;
        default: return 0;
    }
}

}  // namespace CoreGraphics
