// The numeric input controls: TQrmFloatEdit, a one-line edit of a real or
// complex number with an embedded up/down button, limits, a step, display
// formats, a key and paste filter, settings kept in the registry and a
// number-properties dialog (Ctrl + double-click); and TQrmPositionPanel, a
// panel drawing a horizontal slider that the user clicks or drags.
//
// The text shown is the value: there is no value field behind it. Every
// change of the text, also one made by a setter, fires QLineEdit's
// textChanged (the host's OnChange).
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>
#include <string>

#include "components/Colors.h"
#include "components/NumberInputRules.h"
#include "numeric/MathCore.h"

class QDropEvent;
class QMenu;

namespace orb {

// One half of the up/down button: repeats while held, first after
// InitRepeatPause, then every RepeatPause milliseconds.
class TTimerSpeedButton : public QAbstractButton {
  Q_OBJECT

 public:
  static constexpr int InitRepeatPause = 400;
  static constexpr int RepeatPause = 100;

  TTimerSpeedButton(Qt::ArrowType Arrow, QWidget* Parent);
  Qt::ArrowType Arrow() const { return arrow_; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  Qt::ArrowType arrow_;
};

// The up/down button of a float edit. Its halves never take the focus; a
// press gives it to FocusControl.
class TUDButton : public QWidget {
  Q_OBJECT

 public:
  static constexpr int DefaultWidth = 15;
  static constexpr int DefaultHeight = 17;

  explicit TUDButton(QWidget* Parent);
  TTimerSpeedButton* UpButton() const { return up_; }
  TTimerSpeedButton* DownButton() const { return down_; }
  QWidget* FocusControl() const { return focusControl_; }
  void SetFocusControl(QWidget* Control) { focusControl_ = Control; }

 signals:
  void OnUpClick();
  void OnDownClick();

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  TTimerSpeedButton* up_;
  TTimerSpeedButton* down_;
  QWidget* focusControl_ = nullptr;
};

class TQrmFloatEdit : public QLineEdit {
  Q_OBJECT

 public:
  static constexpr const char* DefaultReFormat = "0.00#;-0.00#";
  static constexpr const char* DefaultImFormat = "+0.00#i;-0.00#i";
  static constexpr const char* DefaultRegistryPath = "\\Software\\Corvanta\\Orbanum";

  explicit TQrmFloatEdit(QWidget* Parent = nullptr);
  // Writes the settings to the registry (WriteToRegistry); a failure there
  // is dropped, since nothing may leave a destructor.
  ~TQrmFloatEdit() override;

  // The control's name: its objectName, the registry subkey of its settings.
  std::string Name() const;
  void SetName(const std::string& Value);

  // The text. Setting it parses the text (StrToCplx) and shows the value;
  // an empty text is ignored, and text that does not parse leaves the shown
  // text as it is.
  std::string Value() const;
  void SetValue(const std::string& Value);
  // The value of the text; 0 for an empty text and for text that is no
  // number (which may only come in by a paste of number characters).
  TCplx CurrentValue() const;
  // The real part of the value; setting shows (Value, 0).
  double Position() const;
  void SetPosition(double Value);
  // Position rounded to the nearest integer (halves to even), saturated.
  std::int32_t IntPosition() const;
  void SetIntPosition(std::int32_t Value);

  // The limits as text (CplxToStr). Setting one stores it and shows the
  // value again: while the limits differ it is then clamped part by part,
  // so a value inside them stays where it is. Equal limits clamp nothing.
  std::string MinValue() const;
  void SetMinValue(const std::string& Value);
  std::string MaxValue() const;
  void SetMaxValue(const std::string& Value);
  const TCplx& Min() const { return min_; }
  const TCplx& Max() const { return max_; }

  // The step of UpClick and DownClick as text. Setting parses it (text that
  // does not parse reads as 0), rounds it with IntegerIncrement and makes a
  // zero step 1.
  std::string Increment() const;
  void SetIncrement(const std::string& Value);
  const TCplx& IncrementValue() const { return increment_; }
  bool IntegerIncrement() const { return integerIncrement_; }
  // Stores the switch and applies the current increment again.
  void SetIntegerIncrement(bool Value);

  // Display formats (FormatFloat) of the real and the imaginary part;
  // setting one shows the value again.
  const std::string& ReFormat() const { return reFormat_; }
  void SetReFormat(const std::string& Value);
  const std::string& ImFormat() const { return imFormat_; }
  void SetImFormat(const std::string& Value);
  // Full precision (CplxToStr) instead of the formats; takes effect with the
  // next value shown.
  bool Scientific() const { return scientific_; }
  void SetScientific(bool Value) { scientific_ = Value; }

  // Cut and paste into the text are allowed (default True).
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool Value) { editorEnabled_ = Value; }
  // All text is selected when the control gets the focus other than by a
  // left click (default True).
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool Value) { autoSelect_ = Value; }
  // While True nothing changes the shown text.
  bool LockDisplay() const { return lockDisplay_; }
  void SetLockDisplay(bool Value) { lockDisplay_ = Value; }

  bool StoreInRegistry() const { return storeInRegistry_; }
  void SetStoreInRegistry(bool Value) { storeInRegistry_ = Value; }
  // The key below which the subkey named after the control holds its settings.
  const std::string& RegistryPath() const { return registryPath_; }
  void SetRegistryPath(const std::string& Value) { registryPath_ = Value; }
  // With StoreInRegistry on and a RegistryPath: "Value", "Scientific",
  // "ReFormat", "ImFormat" and "Increment" of the subkey, each defaulting to
  // the control's own.
  void ReadFromRegistry();
  // The same five values; raises when the settings cannot be written.
  void WriteToRegistry();
  // What a form calls once it has set its controls up: reads the settings.
  void Loaded();

  // Accepts what IsFloatEditChar accepts with the program's separator.
  virtual bool IsValidChar(char32_t Key) const;
  // Value + Increment (UpClick) or - Increment (DownClick); a beep when
  // ReadOnly.
  virtual void UpClick();
  virtual void DownClick();

  // The number-properties dialog, modal; raises "<Name>: Editor is already
  // active!" while it is open.
  void OpenStepEditor();
  bool StepEditorActive() const { return stepEditorActive_; }

  // Pastes the clipboard's text when it is a number text (IsNumberPasteText),
  // EditorEnabled is on and the control is not ReadOnly; else a beep.
  void PasteNumber();
  // The standard context menu with its Cut and Paste under the same rules.
  QMenu* CreateNumberContextMenu();

  TUDButton* UpDownButton() const { return button_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
  void inputMethodEvent(QInputMethodEvent* Event) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dragMoveEvent(QDragMoveEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  friend class TQrmStepEditForm;

  void ShowValue(const TCplx& Z);
  void SetLimit(TCplx& Limit, const std::string& Value);
  void Step(double Sign);
  bool MayCutOrPaste() const { return editorEnabled_ && !isReadOnly(); }
  bool AcceptsText(const QString& Text) const;
  bool AcceptsDrop(const QDropEvent& Event) const;
  // True, after a beep, when Text holds a character that IsValidChar refuses.
  bool RefusesTyped(const QString& Text);
  void UpdateMinimumHeight();
  void PlaceButton();

  TCplx min_{0, 0};
  TCplx max_{0, 0};
  TCplx increment_{0.1, 0};
  std::string reFormat_ = DefaultReFormat;
  std::string imFormat_ = DefaultImFormat;
  std::string registryPath_ = DefaultRegistryPath;
  bool scientific_ = false;
  bool integerIncrement_ = false;
  bool editorEnabled_ = true;
  bool autoSelect_ = true;
  bool storeInRegistry_ = false;
  bool lockDisplay_ = false;
  bool stepEditorActive_ = false;
  // The modifiers of the last press, for the Ctrl + double-click test.
  bool lastPressCtrl_ = false;
  bool lastPressDouble_ = false;
  TUDButton* button_;
};

// The host's bevel cuts of a panel.
enum TBevelCut : int { bvNone, bvLowered, bvRaised, bvSpace };

class TQrmPositionPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TQrmPositionPanel(QWidget* Parent = nullptr);

  // The slider (see TSliderState for the rules). Every setter repaints; the
  // position setter, and so those of the limits, fires OnChangePosition,
  // also when nothing changed.
  double SliderMin() const { return slider_.Min; }
  void SetSliderMin(double Value);
  double SliderMax() const { return slider_.Max; }
  void SetSliderMax(double Value);
  double SliderRange() const { return slider_.Range; }
  void SetSliderRange(double Value);
  double SliderPosition() const { return slider_.Position; }
  void SetSliderPosition(double Value);
  double SliderSpan() const { return slider_.Span; }
  void SetSliderSpan(double Value);
  const TSliderState& Slider() const { return slider_; }

  // Least drawn width of the slider in pixels (stored only).
  int SliderSpanMin() const { return sliderSpanMin_; }
  void SetSliderSpanMin(int Value) { sliderSpanMin_ = Value; }
  TColor SliderColor() const { return sliderColor_; }
  void SetSliderColor(TColor Value);
  TBevelCut SliderBevelInner() const { return sliderBevelInner_; }
  void SetSliderBevelInner(TBevelCut Value);
  TBevelCut SliderBevelOuter() const { return sliderBevelOuter_; }
  void SetSliderBevelOuter(TBevelCut Value);
  int SliderBevelWidth() const { return sliderBevelWidth_; }
  void SetSliderBevelWidth(int Value);
  // Mouse input is ignored (stored only).
  bool CancelMouse() const { return cancelMouse_; }
  void SetCancelMouse(bool Value) { cancelMouse_ = Value; }

  // The panel's own look.
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut Value);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut Value);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int Value);
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& Value);
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment Value);

  QSize sizeHint() const override;

 signals:
  void OnChangePosition(QObject* Sender);
  void OnSetPosition(QObject* Sender);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  // A slider setter of NumberInputRules, then OnChangePosition and a repaint.
  void MoveSlider(void (*Setter)(TSliderState&, double), double Value);
  // A look setter: store, repaint.
  template <class T>
  void Restyle(T& Field, T Value) {
    Field = Value;
    update();
  }

  TSliderState slider_;
  int sliderSpanMin_ = 0;
  TColor sliderColor_ = clNavy;
  TBevelCut sliderBevelInner_ = bvNone;
  TBevelCut sliderBevelOuter_ = bvRaised;
  int sliderBevelWidth_ = 1;
  bool cancelMouse_ = false;
  TBevelCut bevelOuter_ = bvLowered;
  TBevelCut bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  QString caption_;
  Qt::Alignment alignment_ = Qt::AlignHCenter;
  // A drag runs from a press on the slider to the release; the press's value
  // and the position then.
  bool dragging_ = false;
  double dragStart_ = 0;
  double dragPosition_ = 0;
};

}  // namespace orb
