/*
 * Builds immutable input-event records and answers queries about them. Every factory funnels
 * through mouseEvent, which fills the fields all events share, and then adds its own fields: key
 * text, scroll deltas, or a new type on a copied record. specialKey, buttonNumber and isMouseEvent
 * only read the stored type and characters. The class-level modifier flags, pressed buttons and
 * double-click interval live in file-level variables shared by every caller, apart from any
 * event's own record.
 */
#include "AppKit/NSEvent.hpp"

#include "AppKit/NSWindow.hpp"

namespace AppKit {

namespace {
// These back the static accessors at the end of the file. They hold one value for the whole
// process and are never read into an event's record.
ModifierFlags currentFlags;
unsigned currentButtons = 0;
double clickInterval = 0.5;
}  // namespace

std::shared_ptr<NSEvent> NSEvent::mouseEvent(EventType type, CGPoint locationInWindow, ModifierFlags flags,
                                             double timestamp, const std::shared_ptr<NSWindow>& window,
                                             int clickCount, float pressure) {
    auto e = Runtime::make<NSEvent>();
    e->r_.type = type;
    e->r_.location = locationInWindow;
    e->r_.flags = flags;
    e->r_.timestamp = timestamp;
    // The window is held weakly while its number is read now, so windowNumber() still answers
    // after window() turns null. An event with no window gets number 0.
    e->r_.window = window;
    e->r_.windowNumber = window ? window->windowNumber() : 0;
    e->r_.clickCount = clickCount;
    e->r_.pressure = pressure;
    return e;
}

std::shared_ptr<NSEvent> NSEvent::keyEvent(EventType type, CGPoint locationInWindow, ModifierFlags flags,
                                           double timestamp, const std::shared_ptr<NSWindow>& window,
                                           std::string characters, std::string charactersIgnoringModifiers,
                                           bool isARepeat, std::uint16_t keyCode) {
    // Key events reuse the mouse builder for the shared fields, but pass click count 0 and
    // pressure 0 instead of its defaults of 1 and 1.0.
    auto e = mouseEvent(type, locationInWindow, flags, timestamp, window, 0, 0);
    e->r_.characters = std::move(characters);
    e->r_.charactersIgnoringModifiers = std::move(charactersIgnoringModifiers);
    e->r_.isARepeat = isARepeat;
    e->r_.keyCode = keyCode;
    return e;
}

std::shared_ptr<NSEvent> NSEvent::scrollWheelEvent(CGPoint locationInWindow, CGFloat deltaX, CGFloat deltaY,
                                                   ModifierFlags flags, double timestamp,
                                                   const std::shared_ptr<NSWindow>& window) {
    auto e = mouseEvent(EventType::scrollWheel, locationInWindow, flags, timestamp, window, 0, 0);
    e->r_.deltaX = deltaX;
    e->r_.deltaY = deltaY;
    return e;
}

std::shared_ptr<NSEvent> NSEvent::otherEvent(EventType type, CGPoint locationInWindow, ModifierFlags flags, double timestamp,
                                             const std::shared_ptr<NSWindow>& window) {
    return mouseEvent(type, locationInWindow, flags, timestamp, window, 0, 0);
}

std::shared_ptr<NSEvent> NSEvent::copy(const NSEvent& event, EventType type) {
    auto e = Runtime::make<NSEvent>();
    // The whole record is copied, including characters, deltas and the window link, and only the
    // type changes. The caller may then replace the deltas with setDeltas.
    e->r_ = event.r_;
    e->r_.type = type;
    return e;
}

std::optional<SpecialKey> NSEvent::specialKey() const {
    if (!isKeyEvent() || r_.characters.empty()) return std::nullopt;
    // The first character, decoded from its UTF-8.
    const auto* b = reinterpret_cast<const unsigned char*>(r_.characters.data());
    const std::size_t n = r_.characters.size();
    // A single byte, or a lead byte whose continuation bytes are missing, is taken as the code
    // itself. For example, the bytes EF 9C 80 give (0xF << 12) | (0x1C << 6) | 0 = 0xF700, which
    // is upArrow.
    char32_t c = b[0];
    if (c >= 0xE0 && n >= 3)
        c = char32_t((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F));
    else if (c >= 0xC0 && n >= 2)
        c = char32_t((b[0] & 0x1F) << 6 | (b[1] & 0x3F));
    // The platform's set: a few control characters (not Escape), the line and paragraph
    // separators and the function-key range.
    switch (c) {
    case 0x03: case 0x08: case 0x09: case 0x0A: case 0x0C: case 0x0D: case 0x19: case 0x7F: case 0x2028: case 0x2029:
        return SpecialKey{c};
    default: break;
    }
    // This range holds the arrows, forward delete, Home, End, Page Up and Page Down among the keys
    // SpecialKey names.
    if (c >= 0xF700 && c <= 0xF8FF) return SpecialKey{c};
    return std::nullopt;
}

int NSEvent::buttonNumber() const {
    // Left-button events and every non-mouse event both give 0, so a 0 alone does not show the
    // event came from a mouse.
    switch (r_.type) {
    case EventType::rightMouseDown:
    case EventType::rightMouseUp:
    case EventType::rightMouseDragged: return 1;
    case EventType::otherMouseDown:
    case EventType::otherMouseUp:
    case EventType::otherMouseDragged: return 2;
    default: return 0;
    }
}

bool NSEvent::isMouseEvent() const {
    // Scroll-wheel, entered and exited events count as mouse events. Key, flagsChanged,
    // appKitDefined and cursorUpdate events do not.
    switch (r_.type) {
    case EventType::leftMouseDown:
    case EventType::leftMouseUp:
    case EventType::leftMouseDragged:
    case EventType::rightMouseDown:
    case EventType::rightMouseUp:
    case EventType::rightMouseDragged:
    case EventType::otherMouseDown:
    case EventType::otherMouseUp:
    case EventType::otherMouseDragged:
    case EventType::mouseMoved:
    case EventType::mouseEntered:
    case EventType::mouseExited:
    case EventType::scrollWheel: return true;
    default: return false;
    }
}

ModifierFlags NSEvent::modifierFlags() { return currentFlags; }
void NSEvent::setModifierFlags(ModifierFlags flags) { currentFlags = flags; }
unsigned NSEvent::pressedMouseButtons() { return currentButtons; }
void NSEvent::setPressedMouseButtons(unsigned buttons) { currentButtons = buttons; }
double NSEvent::doubleClickInterval() { return clickInterval; }
void NSEvent::setDoubleClickInterval(double seconds) { clickInterval = seconds; }

}  // namespace AppKit
