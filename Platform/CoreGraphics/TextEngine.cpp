#include "CoreGraphics/TextEngine.hpp"

#include <fontconfig/fontconfig.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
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
// every scale it is later drawn at. `direction`: the one a layout starts from. A layout finds
// each paragraph's in its text, from pango's default (weak left to right); a part of a long
// text is given its paragraph's.
PangoContext* newContext(PangoDirection direction) {
    PangoContext* c = pango_font_map_create_context(fontMap());
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, opts);
    cairo_font_options_destroy(opts);
    pango_context_set_round_glyph_positions(c, FALSE);
    pango_context_set_base_dir(c, direction);
    return c;
}

PangoContext* context(PangoDirection direction = PANGO_DIRECTION_WEAK_LTR) {
    static PangoContext* const weak = newContext(PANGO_DIRECTION_WEAK_LTR);
    static PangoContext* const ltr = newContext(PANGO_DIRECTION_LTR);
    static PangoContext* const rtl = newContext(PANGO_DIRECTION_RTL);
    return direction == PANGO_DIRECTION_RTL ? rtl : direction == PANGO_DIRECTION_LTR ? ltr : weak;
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

// Pango's copy of a text: as far as its first NUL, each byte that is no UTF-8 made 0xFF, so
// that a part of it is handed to pango as it is.
std::string asPangoKeepsIt(std::string s) {
    s.resize(std::strlen(s.c_str()));
    const gchar* bad = nullptr;
    for (std::size_t at = 0; !g_utf8_validate(s.data() + at, gssize(s.size() - at), &bad);) {
        at = std::size_t(bad - s.data());
        s[at++] = '\xFF';
    }
    return s;
}

bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The attributes of a layout of the text's bytes [from, to), given where they lie in the text
// and handed to pango in the order of where they start: pango looks for the place of an
// attribute added out of order from the start of its list, so a text of many addresses would
// cost its length times their number.
class Attributes {
public:
    Attributes(std::size_t from, std::size_t to) : from_(from), to_(to) {}
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;
    ~Attributes() {
        for (PangoAttribute* a : all_) pango_attribute_destroy(a);
    }
    // Takes `a` for the bytes [from, to) of the text, as far as they are the layout's.
    void add(PangoAttribute* a, std::size_t from, std::size_t to) {
        a->start_index = guint(std::clamp(from, from_, to_) - from_);
        a->end_index = guint(std::clamp(to, from_, to_) - from_);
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
    std::size_t from_, to_;
    std::vector<PangoAttribute*> all_;
};

// The bytes in (from, to) of `s` where a character starts: what a cursor passes over at once,
// a letter with all its combining marks, by pango's rules read from `from`. Both on whole
// UTF-8 sequences.
std::vector<std::size_t> characterStarts(std::string_view s, std::size_t from, std::size_t to) {
    const char* text = s.data() + from;
    const int characters = int(g_utf8_strlen(text, gssize(to - from)));
    std::vector<PangoLogAttr> attrs(std::size_t(characters) + 1);
    pango_get_log_attrs(text, int(to - from), -1, pango_language_get_default(), attrs.data(), characters + 1);
    std::vector<std::size_t> starts;
    const char* p = text;
    for (int i = 1; i < characters; ++i) {
        p = g_utf8_next_char(p);
        if (attrs[std::size_t(i)].is_cursor_position) starts.push_back(std::size_t(p - s.data()));
    }
    return starts;
}

// Whether a character starts at byte `at` by what is there alone: at every ASCII byte but the
// line feed of a CR LF, since only characters beyond ASCII join the one before them.
bool startsACharacterAlone(std::string_view s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) < 0x80 && !(s[at] == '\n' && at > 0 && s[at - 1] == '\r');
}

// Where a stretch of about `reach` bytes before `at` starts, or one after it ends: on a whole
// UTF-8 sequence, inside the text (and not before `lowest`).
std::size_t wholeBefore(std::string_view s, std::size_t at, std::size_t reach, std::size_t lowest = 0) {
    std::size_t from = at - std::min(at - lowest, reach);
    while (from > lowest && continues(s[from])) --from;
    return from;
}
std::size_t wholeAfter(std::string_view s, std::size_t at, std::size_t reach) {
    std::size_t to = std::min(s.size(), at + reach);
    while (to < s.size() && continues(s[to])) ++to;
    return to;
}

// The character that byte `at` falls inside, no character starting there: its bytes
// [start, end), where it is at most `longest` bytes long, looked for no further either side
// (nor before `lowest`). None where a character starts at `at`, or where the one there is
// longer: a letter with thousands of marks, which costs its length squared to shape whole
// (HarfBuzz looks back over every mark for the letter), is cut where text is cut.
struct Character {
    std::size_t start, end;
};
std::optional<Character> characterAround(std::string_view s, std::size_t lowest, std::size_t at, std::size_t longest) {
    if (at <= lowest || at >= s.size() || startsACharacterAlone(s, at)) return std::nullopt;
    // In growing stretches either side, each character read a few times at most.
    for (std::size_t reach = 64;; reach *= 4) {
        const std::size_t from = wholeBefore(s, at, reach, lowest), to = wholeAfter(s, at, reach);
        const auto starts = characterStarts(s, from, to);
        const auto next = std::lower_bound(starts.begin(), starts.end(), at);
        if (next != starts.end() && *next == at) return std::nullopt;
        const bool startSeen = next != starts.begin() || from == lowest, endSeen = next != starts.end() || to == s.size();
        if (startSeen && endSeen) {
            const Character c{next != starts.begin() ? *(next - 1) : lowest, next != starts.end() ? *next : s.size()};
            if (c.end - c.start > longest) return std::nullopt;
            return c;
        }
        if (reach >= longest) return std::nullopt;
    }
}

// Pango shapes what is left of an item again at every line it breaks, so a long paragraph
// would cost its length times its lines. Items of about shortItem bytes keep wrapping linear,
// each character shaped a few times at most: a long text is cut into them after a space or a
// '/' where one comes soon, where no shaping joins the characters either side, and else where
// pango may break a word (so a word or a number of any length is cut too, its characters
// shaped apart only there), and never inside a character up to a window long: an item ends
// before a letter with its marks, or after it where the item starts with it. An attribute that
// moves nothing, rise 0, is what tells pango to start an item. Texts up to longText bytes,
// every label and message, stay as they are. Where each item starts, and the text's end;
// none: one item.
std::vector<std::size_t> shortItems(std::string_view s) {
    constexpr std::size_t longText = 1024, shortItem = 256;
    std::vector<std::size_t> items;
    if (s.size() <= longText) return items;
    std::vector<PangoLogAttr> breaks;
    bool inLongCharacter = false;  // the last item ended inside a character longer than a window
    for (std::size_t from = 0; from < s.size();) {
        items.push_back(from);
        std::size_t to = s.size();
        if (s.size() - from > shortItem) {
            bool mayBreak = true;  // a place found where a word may break
            // Looked for in a window of the text only, so that a word of any length is gone
            // over a bounded number of times.
            const std::size_t look = from + shortItem, end = std::min(s.size(), look + shortItem);
            const std::size_t cut = s.substr(0, end).find_first_of(" /", look);
            if (cut != std::string_view::npos) {
                to = cut + 1;
            } else {
                // The first place after `look` where a word may break, by pango's rules for the
                // characters around it; failing one (a window of marks on one letter), the
                // window's end. Both on a whole UTF-8 sequence.
                const auto whole = [&](std::size_t at) {
                    while (at > from && continues(s[at])) --at;
                    return at;
                };
                const std::size_t at = whole(look), last = end == s.size() ? end : whole(end);
                to = last;
                mayBreak = false;
                const char* window = s.data() + at;
                const int length = int(last - at), characters = int(g_utf8_strlen(window, length));
                breaks.resize(std::size_t(characters) + 1);
                pango_get_log_attrs(window, length, 0, pango_language_get_default(), breaks.data(), characters + 1);
                const char* p = g_utf8_next_char(window);
                for (int i = 1; i < characters; ++i, p = g_utf8_next_char(p))
                    if (breaks[std::size_t(i)].is_char_break) {
                        to = std::size_t(p - s.data());
                        mayBreak = true;
                        break;
                    }
            }
            // Marks on from the last item's long character belong to it: no need to look again.
            if (mayBreak || !inLongCharacter) {
                const auto c = characterAround(s, from, to, TextEngine::wrapWindow);
                if (c) to = c->start > from ? c->start : c->end;
                inLongCharacter = !c && !mayBreak;
            }
        }
        from = to;
    }
    items.push_back(s.size());
    return items;
}

// Tells pango where the items of the layout's bytes [from, to) start.
void addItems(Attributes& attrs, const std::vector<std::size_t>& items, std::size_t from, std::size_t to) {
    if (items.empty()) return;
    auto it = std::upper_bound(items.begin(), items.end(), from);
    if (it != items.begin()) --it;
    for (; it + 1 < items.end() && *it < to; ++it) attrs.add(pango_attr_rise_new(0), *it, *(it + 1));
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

// What a layout of the bytes [from, to) of the text, on one line per paragraph, tells of the
// width of a stretch of them and of where a line may break. Of what lies at `trusted` or after
// it, it may tell otherwise than a layout of the whole text would.
class Part {
public:
    Part(PangoLayout* layout, std::size_t from, std::size_t to, std::size_t trusted)
        : from(from), to(to), trusted(trusted), text_(pango_layout_get_text(layout)),
          breaks_(pango_layout_get_log_attrs_readonly(layout, &count_)), at_(advancesByByte(layout, text_, to - from)) {}
    std::int64_t width(std::size_t a, std::size_t b) const { return at_[b - from] - at_[a - from]; }
    // Whether a line may break before byte `index` of the text. Asked forward only: breaks are
    // by character, the text by byte, counted along.
    bool breaksBefore(std::size_t index) {
        for (index -= from; byte_ < index; ++character_) byte_ = std::size_t(g_utf8_next_char(text_ + byte_) - text_);
        return character_ < count_ && breaks_[character_].is_line_break;
    }
    const std::size_t from, to, trusted;

private:
    const char* text_;
    int count_ = 0;
    const PangoLogAttr* breaks_;
    std::vector<std::int64_t> at_;
    std::size_t byte_ = 0;
    long character_ = 0;
};

// An address broken over two lines is hard to read and to copy: wrapped text keeps each one
// whole on a line where it fits. One wider than the line breaks only after a '/' of its path
// (the scheme stays with its host), and a part of it wider still breaks wherever text may,
// so that nothing reaches past the line. A text keeps at most mostAddressPieces pieces so (an
// address kept whole is one), of as many addresses at most: past them, the rest breaks
// wherever text may, since pango goes over the paragraph from its start for each piece and
// each address. Widths come from the text laid out on one line, each address measured by its
// own glyphs: in a right-to-left paragraph the cursor positions around an address need not be
// its ends.
//
// Decided in the order of the text, as far as the part of it laid out tells; the rest when the
// next part is. What is judged from a part holds for the whole text, but for a stretch that
// reaches into what the part cannot tell: one that begins in the part's first half is longer
// than a line holds, so it is not kept together; a later one waits for the next part.
class AddressPieces {
public:
    // Of `s` when `wanted`, else of nothing.
    AddressPieces(const std::string& s, int lineWidth, bool wanted)
        : s_(s), found_(wanted ? addresses(s) : std::vector<Address>{}), lineWidth_(lineWidth) {}
    // Whether anything before byte `to` is still to be decided.
    bool waitsBefore(std::size_t to) const { return !done_ && next_ < found_.size() && (inParts_ || found_[next_].from < to); }
    // Decides what `part` tells. Returns where the first stretch it leaves undecided starts:
    // no line that ends before it depends on what is undecided.
    std::size_t decide(Part& part) {
        const std::size_t half = part.from + (part.to - part.from) / 2;
        const auto waitFor = [&](std::size_t from) { return from >= half ? from : part.trusted; };
        while (!done_ && next_ < found_.size()) {
            const Address& a = found_[next_];
            if (!inParts_) {
                if (pieces_ >= TextEngine::mostAddressPieces) break;
                if (a.from >= part.trusted || (a.to > part.trusted && a.from >= half)) return a.from;
                if (++looked_ > TextEngine::mostAddressPieces) break;
                if (keepTogetherIfItFits(part, a.from, a.to)) {
                    ++next_;
                    continue;
                }
                inParts_ = true;
                piece_ = a.from;
                slash_ = a.host + 1;
            }
            for (std::size_t slash = s_.find('/', slash_);
                 slash != std::string::npos && slash + 1 < a.to && pieces_ < TextEngine::mostAddressPieces; slash = s_.find('/', slash + 1)) {
                slash_ = slash;
                if (slash + 1 >= part.trusted) return waitFor(piece_);
                if (slash + 1 <= part.from || !part.breaksBefore(slash + 1)) continue;
                keepTogetherIfItFits(part, piece_, slash + 1);
                piece_ = slash + 1;
            }
            if (pieces_ < TextEngine::mostAddressPieces) {
                if (a.to > part.trusted) {
                    slash_ = a.to;
                    return waitFor(piece_);
                }
                keepTogetherIfItFits(part, piece_, a.to);
            }
            inParts_ = false;
            ++next_;
        }
        done_ = true;
        return part.trusted;
    }
    // What was decided: bytes [from, to) of the text that break nowhere inside.
    struct Stretch {
        std::size_t from, to;
    };
    const std::vector<Stretch>& decided() const { return decided_; }

private:
    bool keepTogetherIfItFits(const Part& part, std::size_t from, std::size_t to) {
        if (from < part.from || to > part.trusted || part.width(from, to) > lineWidth_) return false;
        decided_.push_back({from, to});
        ++pieces_;
        return true;
    }

    const std::string& s_;
    const std::vector<Address> found_;
    const int lineWidth_;
    std::vector<Stretch> decided_;
    std::size_t next_ = 0;  // the address being decided
    bool inParts_ = false, done_ = false;
    std::size_t piece_ = 0, slash_ = 0;  // in its parts: where the next piece starts, where to look for a '/'
    int pieces_ = 0, looked_ = 0;
};

// Pango reads the first characters of a layout without those before them: it breaks after a
// '.' or '/' that goes on a number, or after a hyphen in a Hebrew word, where it would not in
// the whole text. Where a layout starts inside a paragraph at `from`, such breaks are taken
// away, found by reading them with a few characters before them.
void keepBreaksOfTheWholeText(Attributes& attrs, std::string_view s, std::size_t paragraphStart, std::size_t from, std::size_t to) {
    constexpr std::size_t around = 32;
    std::size_t before = from - std::min(around, from - paragraphStart), end = std::min(to, from + around);
    while (continues(s[before])) ++before;
    while (end < s.size() && continues(s[end])) --end;
    const auto breaks = [&](std::size_t at) {
        const int characters = int(g_utf8_strlen(s.data() + at, gssize(end - at)));
        std::vector<PangoLogAttr> found(std::size_t(characters) + 1);
        pango_get_log_attrs(s.data() + at, int(end - at), -1, pango_language_get_default(), found.data(), characters + 1);
        return found;
    };
    const auto inText = breaks(before), inLayout = breaks(from);
    const std::size_t skipped = std::size_t(g_utf8_strlen(s.data() + before, gssize(from - before)));
    const char* p = s.data() + from;
    for (std::size_t i = 1; i + 1 < inLayout.size(); ++i) {
        const char* previous = p;
        p = g_utf8_next_char(p);
        if (inLayout[i].is_line_break && !inText[skipped + i].is_line_break)
            attrs.add(pango_attr_allow_breaks_new(FALSE), std::size_t(previous - s.data()), std::size_t(g_utf8_next_char(p) - s.data()));
    }
}

// A paragraph of the text: its bytes [start, end), then its separator up to next.
struct Paragraph {
    std::size_t start, end, next;
};

Paragraph paragraphAt(std::string_view s, std::size_t start) {
    int end = 0, next = 0;
    pango_find_paragraph_boundary(s.data() + start, int(s.size() - start), &end, &next);
    return {start, start + std::size_t(end), start + std::size_t(next)};
}

// The direction pango gives a paragraph: that of its first strong character, or else
// `before`, the one it gave the paragraph before. Found as pango's layouts find it, by a
// function it keeps for them while it tells others to use another.
PangoDirection directionOf(std::string_view s, std::size_t from, std::size_t to, PangoDirection before) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    const PangoDirection found = pango_find_base_dir(s.data() + from, int(to - from));
    G_GNUC_END_IGNORE_DEPRECATIONS
    return found == PANGO_DIRECTION_NEUTRAL ? before : found;
}

bool rightToLeft(PangoDirection d) { return d == PANGO_DIRECTION_RTL || d == PANGO_DIRECTION_WEAK_RTL; }

// Makes the layouts of one text for one width.
class LayoutMaker {
public:
    LayoutMaker(const AttributedText& text, double width)
        : text_(text), s_(asPangoKeepsIt(text.string())), width_(TextEngine::layoutWidth(text, width)),
          wraps_(width_ >= 0 && (text.paragraph.lineBreakMode == LineBreakMode::byWordWrapping ||
                                 text.paragraph.lineBreakMode == LineBreakMode::byCharWrapping)),
          items_(wraps_ ? shortItems(s_) : std::vector<std::size_t>{}),
          addresses_(s_, width_, wraps_ && text.paragraph.lineBreakMode == LineBreakMode::byWordWrapping) {
        std::size_t start = 0;
        for (const auto& run : text.runs) {
            runStarts_.push_back(start);
            start += run.text.size();
        }
    }

    // One layout of the whole text, as pango lays it out.
    StackedLayout whole() {
        StackedLayout out;
        std::size_t settled = 0;
        PangoLayout* all = layout(0, s_.size(), std::nullopt, 0, s_.size(), settled);
        out.add(all, pango_layout_get_line_count(all), 0);
        return out;
    }

    // The same lines, from layouts of at most `window` bytes of one paragraph, or of whole
    // paragraphs. Each keeps the lines that are the whole layout's: those that end before what
    // the layout cannot tell as the whole would (the last few characters before a cut, where
    // pango looks ahead, and what the addresses' pieces leave undecided), as the line after
    // them must too, since a line ends where the next thing it could hold does not fit. The
    // next layout starts where the first line not kept does.
    StackedLayout inWindows(std::size_t window) {
        constexpr std::size_t lookAhead = 64;
        StackedLayout out;
        const std::size_t size = s_.size();
        // Pango gives a paragraph without a strong character the direction of the one before,
        // the first that of the first strong character in the text.
        PangoDirection before = directionOf(s_, 0, size, PANGO_DIRECTION_WEAK_LTR);
        Paragraph paragraph = paragraphAt(s_, 0);
        std::optional<PangoDirection> direction;  // the paragraph's, once needed
        int y = 0;
        for (std::size_t start = 0; start < size;) {
            while (start >= paragraph.next) {
                before = direction ? *direction : directionOf(s_, paragraph.start, paragraph.end, before);
                paragraph = paragraphAt(s_, paragraph.next);
                direction.reset();
            }
            // Whole paragraphs, as many as fit, where pango finds the same directions in them
            // as in the whole text.
            std::size_t end = start;
            if (start == paragraph.start) {
                for (Paragraph p = paragraph; p.next <= start + window && end < size; p = paragraphAt(s_, p.next)) end = p.next;
                if (end > start && rightToLeft(directionOf(s_, start, end, PANGO_DIRECTION_WEAK_LTR)) != rightToLeft(before))
                    end = start;
            }
            std::optional<PangoDirection> given;
            std::size_t trusted = end;
            if (end == start) {
                if (!direction) direction = directionOf(s_, paragraph.start, paragraph.end, before);
                given = direction;
                end = std::min(paragraph.next, start + window);
                while (end < size && continues(s_[end])) --end;
                // Not inside a character: a short one the window's end falls in goes to the next
                // window; a long one (a letter with thousands of marks) stays in this one, with
                // half a window after it, so that the lines around it are the whole layout's.
                if (const auto c = characterAround(s_, start, end, TextEngine::wrapWindow)) {
                    if (c->start > start && c->end - c->start <= lookAhead) {
                        end = c->start;
                    } else {
                        end = std::min(paragraph.next, wholeAfter(s_, c->end, window / 2));
                        if (const auto next = characterAround(s_, c->end, end, TextEngine::wrapWindow))
                            end = next->start > c->end ? next->start : next->end;
                    }
                }
                trusted = end == paragraph.next || end == size ? end : end - std::min(lookAhead, end - start);
            }
            std::size_t settled = trusted;
            PangoLayout* part = layout(start, end, given, paragraph.start, trusted, settled);

            std::vector<std::size_t> starts;
            std::vector<int> tops;
            int bottom = 0;
            PangoLayoutIter* it = pango_layout_get_iter(part);
            do {
                PangoRectangle logical;
                pango_layout_iter_get_line_extents(it, nullptr, &logical);
                starts.push_back(start + std::size_t(pango_layout_iter_get_line_readonly(it)->start_index));
                tops.push_back(logical.y);
                bottom = logical.y + logical.height;
            } while (pango_layout_iter_next_line(it));
            pango_layout_iter_free(it);

            const int lines = int(starts.size());
            int kept = lines;
            if (end < size) {
                const std::size_t unsure = std::min(trusted, settled);
                kept = 0;
                while (kept + 1 < lines && (kept + 2 < lines ? starts[std::size_t(kept) + 2] : end) <= unsure) ++kept;
                // A line longer than a window is cut at the window's end.
                kept = std::max(kept, 1);
            }
            out.add(part, kept, y);
            y += kept < lines ? tops[std::size_t(kept)] : bottom;
            start = kept < lines ? starts[std::size_t(kept)] : end;
        }
        return out;
    }

    bool wraps() const { return wraps_; }
    std::size_t size() const { return s_.size(); }

private:
    // A layout of the bytes [from, to) of the text: of a part of one paragraph in the given
    // direction, else finding each paragraph's. `trusted`: where it may tell otherwise than
    // the whole; `settled` becomes where the first address piece it leaves undecided starts.
    PangoLayout* layout(std::size_t from, std::size_t to, std::optional<PangoDirection> direction, std::size_t paragraphStart,
                        std::size_t trusted, std::size_t& settled) {
        PangoLayout* layout = pango_layout_new(context(direction.value_or(PANGO_DIRECTION_WEAK_LTR)));
        if (direction) pango_layout_set_auto_dir(layout, FALSE);
        pango_layout_set_text(layout, s_.data() + from, int(to - from));

        Attributes attrs(from, to);
        const auto first = std::upper_bound(runStarts_.begin(), runStarts_.end(), from);
        for (std::size_t r = from == 0 ? 0 : std::size_t(first - runStarts_.begin()) - 1; r < text_.runs.size() && runStarts_[r] <= to; ++r) {
            const TextRun& run = text_.runs[r];
            const std::size_t start = runStarts_[r], end = start + run.text.size();
            auto add = [&](PangoAttribute* a) { attrs.add(a, start, end); };
            PangoFontDescription* d = TextEngine::describe(run.font);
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
        }
        addItems(attrs, items_, from, to);
        // A line that breaks inside a word shows the word's characters and nothing else: pango
        // would add a hyphen that is in no text, and a name or a number quoted from elsewhere
        // would read as another.
        if (wraps_) attrs.add(pango_attr_insert_hyphens_new(FALSE), from, to);
        if (from > paragraphStart) keepBreaksOfTheWholeText(attrs, s_, paragraphStart, from, to);
        PangoAttrList* list = attrs.list();
        pango_layout_set_attributes(layout, list);
        pango_attr_list_unref(list);
        if (!text_.runs.empty()) {
            // Line height of an empty text follows its font.
            PangoFontDescription* d = TextEngine::describe(text_.runs.front().font);
            pango_layout_set_font_description(layout, d);
            pango_font_description_free(d);
        }
        if (addresses_.waitsBefore(to)) {
            Part part(layout, from, to, trusted);
            settled = addresses_.decide(part);
        }
        bool decided = false;
        for (const auto& stretch : addresses_.decided()) {
            // A stretch kept together holds no line's start, nor so a layout's.
            if (stretch.from < from || stretch.from >= to) continue;
            attrs.add(pango_attr_allow_breaks_new(FALSE), stretch.from, stretch.to);
            decided = true;
        }
        if (decided) {
            PangoAttrList* kept = attrs.list();
            pango_layout_set_attributes(layout, kept);
            pango_attr_list_unref(kept);
        }

        const auto& p = text_.paragraph;
        PangoAlignment alignment = PANGO_ALIGN_LEFT;
        switch (p.alignment) {
            case TextAlignment::center: alignment = PANGO_ALIGN_CENTER; break;
            case TextAlignment::right: alignment = PANGO_ALIGN_RIGHT; break;
            case TextAlignment::justified: pango_layout_set_justify(layout, TRUE); break;
            default: break;
        }
        // Pango turns the alignment of a right-to-left paragraph where it finds the direction
        // itself, not where it is given.
        if (direction && rightToLeft(*direction) && alignment != PANGO_ALIGN_CENTER)
            alignment = alignment == PANGO_ALIGN_LEFT ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
        pango_layout_set_alignment(layout, alignment);
        if (width_ >= 0) {
            pango_layout_set_width(layout, width_);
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

    const AttributedText& text_;
    const std::string s_;
    const int width_;
    const bool wraps_;
    const std::vector<std::size_t> items_;  // where shortItems starts them
    AddressPieces addresses_;
    std::vector<std::size_t> runStarts_;
};

// Adds `r` to `all` as pango adds a line's rectangle to its layout's.
void unite(PangoRectangle& all, const PangoRectangle& r, bool first) {
    if (first) {
        all = r;
        return;
    }
    const int x = std::min(all.x, r.x), y = std::min(all.y, r.y);
    all.width = std::max(all.x + all.width, r.x + r.width) - x;
    all.height = std::max(all.y + all.height, r.y + r.height) - y;
    all.x = x;
    all.y = y;
}
}  // namespace

StackedLayout::~StackedLayout() {
    if (pieces_.empty()) return;
    std::lock_guard g(TextEngine::lock());
    for (const Piece& piece : pieces_) g_object_unref(piece.layout);
}

void StackedLayout::extents(PangoRectangle* ink, PangoRectangle* logical) const {
    bool first = true;
    for (const Piece& piece : pieces_) {
        PangoRectangle pieceInk{}, pieceLogical{};
        if (piece.lines == pango_layout_get_line_count(piece.layout)) {
            pango_layout_get_extents(piece.layout, ink ? &pieceInk : nullptr, &pieceLogical);
        } else {
            bool firstLine = true;
            PangoLayoutIter* it = pango_layout_get_iter(piece.layout);
            for (int i = 0; i < piece.lines; ++i, firstLine = false) {
                PangoRectangle lineInk, lineLogical;
                pango_layout_iter_get_line_extents(it, &lineInk, &lineLogical);
                unite(pieceInk, lineInk, firstLine);
                unite(pieceLogical, lineLogical, firstLine);
                pango_layout_iter_next_line(it);
            }
            pango_layout_iter_free(it);
        }
        pieceInk.y += piece.y;
        pieceLogical.y += piece.y;
        if (ink) unite(*ink, pieceInk, first);
        if (logical) unite(*logical, pieceLogical, first);
        first = false;
    }
}

int StackedLayout::baseline() const { return pieces_.empty() ? 0 : pango_layout_get_baseline(pieces_.front().layout); }

int StackedLayout::width() const { return pieces_.empty() ? -1 : pango_layout_get_width(pieces_.front().layout); }

bool StackedLayout::isEllipsized() const {
    return std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) { return pango_layout_is_ellipsized(p.layout); });
}

void StackedLayout::draw(cairo_t* cr, double x, double y) const {
    forEachLine([&](PangoLayoutLine* line, const PangoRectangle&, const PangoRectangle& logical, int baseline) {
        cairo_move_to(cr, x + double(logical.x) / PANGO_SCALE, y + double(baseline) / PANGO_SCALE);
        pango_cairo_show_layout_line(cr, line);
    });
}

std::recursive_mutex& TextEngine::lock() {
    static std::recursive_mutex m;
    return m;
}

namespace {
unsigned long generation = 0;  // under TextEngine::lock()

// Under TextEngine::lock(); emptied when the fonts change. Never destroyed: text may be
// drawn by objects that die at exit.
using SharedLayouts = RecentCache<TextEngine::LayoutKey, std::shared_ptr<const StackedLayout>, TextEngine::LayoutKeyHash>;
SharedLayouts& sharedLayouts() {
    static auto* cache = new SharedLayouts(512);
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

std::shared_ptr<const StackedLayout> TextEngine::sharedLayout(const AttributedText& text, double width) {
    std::lock_guard g(lock());
    LayoutKey key{text, layoutWidth(text, width)};
    const auto* entry = sharedLayouts().find(key);
    if (!entry) entry = &sharedLayouts().insert(std::move(key), std::make_shared<const StackedLayout>(makeLayout(text, width)));
    return *entry;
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
    for (PangoDirection d : {PANGO_DIRECTION_WEAK_LTR, PANGO_DIRECTION_LTR, PANGO_DIRECTION_RTL}) pango_context_changed(context(d));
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

StackedLayout TextEngine::makeLayout(const AttributedText& text, double width, std::size_t window) {
    std::lock_guard g(lock());
    LayoutMaker maker(text, width);
    return maker.wraps() && maker.size() > window ? maker.inWindows(window) : maker.whole();
}

double TextEngine::alignmentOffset(const StackedLayout& layout, const AttributedText& text, double boxWidth) {
    const int layoutWidth = layout.width();
    if (layoutWidth > 0 || boxWidth <= 0) return 0;
    PangoRectangle logical;
    layout.extents(nullptr, &logical);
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
