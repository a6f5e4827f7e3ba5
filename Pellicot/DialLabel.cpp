/*
 * Builds a parameter's label and runs its edit cycle. body() lays out the name, the formatted
 * value and a text field that is shown only while editing, and it wires taps, Escape, Return and
 * focus changes to tap, cancel and submit. Those handlers capture a copy of the label and act
 * through its State and FocusState members, which the const methods assign. tap opens the field.
 * submit writes the parsed value to the parameter and then always calls cancel, which resets the
 * text from the parameter and closes the field.
 */
#include "Pellicot/DialLabel.hpp"

#include "Foundation/Strings.hpp"
#include "Pellicot/Clamped.hpp"
#include "Pellicot/CustomFontModifier.hpp"
#include "Pellicot/DefaultLabelFormatter.hpp"
#include "SwiftUI/Color.hpp"
#include "SwiftUI/Stacks.hpp"
#include "SwiftUI/Text.hpp"
#include "SwiftUI/TextField.hpp"

namespace Pellicot {

DialLabel::DialLabel(std::shared_ptr<AudioParameter> param, SwiftUI::Color color, LabelDisplayOptions displayOptions,
                     PelliFont font, std::shared_ptr<const LabelFormatter> formatter, std::function<void()> onEditingEnded)
    : param(std::move(param)), displayOptions(std::move(displayOptions)), formatter(std::move(formatter)),
      onEditingEnded(std::move(onEditingEnded)), color(std::move(color)), font(font) {
    // The parameter must not be null: it is dereferenced here and in every method. Every later
    // format and value call relies on the formatter being set by this point.
    if (!this->formatter) this->formatter = std::make_shared<DefaultLabelFormatter>(*this->param, 1);
}

void DialLabel::tap() const {
    // A tap on a field that is already open does nothing, so the typed text and the focus stay as
    // they are.
    if (isEditing.get()) return;
    isEditing = true;
    // Focus is asked for together with opening, so typing can start without a second click.
    editingFieldFocussed = true;
}

void DialLabel::cancel() const {
    // submit reaches this only after setValue, so the callback already sees the committed value.
    if (onEditingEnded) onEditingEnded();
    // The typed text is discarded for the parameter's current value, which makes a pending
    // valueChangedWhileEditing moot.
    valueString = formatter->format(param->value());
    valueChangedWhileEditing = false;
    isEditing = false;
}

void DialLabel::submit() const {
    // When the formatter cannot read the text, nothing is written, but the field still closes
    // through cancel.
    if (auto v = formatter->value(valueString.get())) {
        const auto& range = param->valueRange();
        // The typed number is scaled into parameter units and then kept in range. For example,
        // with a factor of 0.01 and a range of 0 to 1, a typed 150 becomes 1.5 and is clamped to
        // 1.
        const float x = clamped(*v * param->displayScaleFactor(), ClosedRange<float>{range.lowerBound, range.upperBound});
        param->setValue(x, ParameterEditor::ui, ParameterEditorState::change);
    }
    cancel();
}

SwiftUI::AnyView DialLabel::body() const {
    using namespace SwiftUI;
    // Each handler captures this copy, not `this`.
    const DialLabel self = *this;
    const auto& o = displayOptions;

    ViewList rows;
    if (o.showName)
        rows.push_back(pelliFont(Text(Foundation::uppercased(param->name())), font, o.labelFontSize).foregroundColor(color));

    // The shown value is formatted from the parameter on every body; valueString only feeds the
    // field.
    ViewList valueRow{pelliFont(Text(formatter->format(param->value())), font, o.valueFontSize).foregroundColor(o.valueColor)};
    const std::string suffix = param->displayableSuffix();
    if (o.showSuffix && !suffix.empty())
        valueRow.push_back(pelliFont(Text(suffix), font, o.valueFontSize).foregroundColor(o.valueColor));
    AnyView::FrameSpec rowHeight;
    rowHeight.height = 40;
    // The whole row takes the click, the gap between the value and its unit too.
    rows.push_back(If(!isEditing.get(), AnyView(HStack(VerticalAlignment::center, 4, valueRow)).frame(rowHeight).contentShape()));

    auto field = pelliFont(TextField("", valueString.binding()), font, o.editingFontSize)
                     .foregroundColor(o.valueColor)
                     .textFieldStyle(TextFieldStyle::roundedBorder)
                     .multilineTextAlignment(TextAlignment::center)
                     // Another program may offer megabytes: the field takes what a value needs.
                     .environment([](EnvironmentValues& e) { e.textFieldPasteLimit = valuePasteLimit; })
                     .focused(editingFieldFocussed.binding())
                     .frame(o.labelWidth, 40)
                     .onKeyPress(KeyPressPhases::down() | KeyPressPhases::repeat(),
                                 [self](const KeyPress& key) {
                                     if (key.key != KeyEquivalent::escape()) return KeyPressResult::ignored;
                                     self.cancel();
                                     return KeyPressResult::handled;
                                 })
                     .onSubmit([self] { self.submit(); });
    // The field and the value row use opposite conditions on isEditing, so exactly one of them is
    // in the stack.
    rows.push_back(If(isEditing.get(), field));

    return AnyView(VStack(HorizontalAlignment::center, -10, rows))
        .onTapGesture([self] { self.tap(); })
        .onChange(param->value(), true,
                  [self](float value) {
                      // Host automation must not replace what the user is typing.
                      if (self.isEditing.get()) {
                          self.valueChangedWhileEditing = true;
                          return;
                      }
                      self.valueString = self.formatter->format(value);
                  })
        .onChange(editingFieldFocussed.get(), [self](bool focussed) {
            // After Return or Escape, cancel has already cleared isEditing, so only a focus loss
            // while the field is open gets past this.
            if (focussed || !self.isEditing.get()) return;
            // Closing this way skips cancel, so valueString keeps what was typed.
            self.isEditing = false;
            // The typed text stays for the next click, unless the value moved meanwhile.
            if (self.valueChangedWhileEditing.get()) {
                self.valueString = self.formatter->format(self.param->value());
                self.valueChangedWhileEditing = false;
            }
        });
}

}  // namespace Pellicot
