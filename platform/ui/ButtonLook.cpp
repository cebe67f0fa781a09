// How a button sizes and draws itself: its backing by style, its content
// (image and title) by image position, its colours by state.
#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/TextMeasure.h"

namespace gp {

namespace {
constexpr double kImageGap = 4;   // between image and title side by side
constexpr double kStackGap = 2;   // between image and title stacked
constexpr double kBox = 14;       // the square of a check box or radio button
constexpr double kBoxGap = 5;
// place() caps this by the style's own padding, so Circular keeps 4 and the lower limit never
// exceeds the upper one.
constexpr double kMinPadding = 5;  // what a squeezed backing keeps on each side

struct Backing {
  double padding;  // on each side of the content
  double height;   // 0: the content's height plus padding
  double radius;   // negative: half the height
};

// The numbers feed both intrinsicContentSize() and place(), so a change here alters the requested
// size and the drawn shape together.
Backing backingFor(ButtonStyle s) {
  switch (s) {
    case ButtonStyle::Rounded: return {12, 22, 6};
    case ButtonStyle::RegularSquare: return {6, 0, 4};
    case ButtonStyle::Inline: return {8, 16, -1};
    case ButtonStyle::Recessed: return {8, 18, 4};
    case ButtonStyle::Circular: return {4, 0, -1};
  }
  return {12, 22, 6};
}

// Marked kinds show a fixed box in front of the title. They are sized and placed ahead of the
// style rules, which do not apply to them.
bool isMarked(ButtonType t) { return t == ButtonType::Checkbox || t == ButtonType::Radio; }
}  // namespace

bool Button::showsImage() const {
  return image_ && !image_->isEmpty() && imagePosition_ != ImagePosition::NoImage;
}

bool Button::showsTitle() const { return !title_.empty() && imagePosition_ != ImagePosition::ImageOnly; }

AttributedString Button::titleText() const {
  return attributedTitle_ ? *attributedTitle_ : AttributedString(title_, TextStyle{font()});
}

Size Button::titleSize() const {
  if (!showsTitle()) return {};
  // Measured on first use and kept until contentChanged() or stateChanged() resets it. Anything
  // new that affects the text's size must reset it as well.
  if (!titleSize_) titleSize_ = measureText(titleText()).size;
  return *titleSize_;
}

Size Button::imageSize() const { return showsImage() ? image_->size() : Size{}; }

// The natural size, before any squeeze; a gap counts only when both parts show. A 40 by 16 title
// with a 16 by 16 image needs 40 + 16 + 4 = 60 by 16 side by side, and 40 by 16 + 16 + 2 = 34
// stacked.
Size Button::contentSize() const {
  Size t = titleSize(), i = imageSize();
  bool both = showsTitle() && showsImage();
  switch (imagePosition_) {
    case ImagePosition::NoImage: return t;
    case ImagePosition::ImageOnly: return i;
    case ImagePosition::ImageLeft:
    case ImagePosition::ImageRight:
      return {t.width + i.width + (both ? kImageGap : 0), std::max(t.height, i.height)};
    case ImagePosition::ImageAbove:
    case ImagePosition::ImageBelow:
      return {std::max(t.width, i.width), t.height + i.height + (both ? kStackGap : 0)};
    case ImagePosition::ImageOverlaps: return {std::max(t.width, i.width), std::max(t.height, i.height)};
  }
  return t;
}

Size Button::intrinsicContentSize() const {
  Size c = contentSize();
  if (isMarked(type_)) {
    Size t = titleSize();
    // A title 60 wide and 15 high gives 14 + 5 + 60 = 79 by 16, because the height never falls
    // below kBox + 2.
    return {kBox + (showsTitle() ? kBoxGap + t.width : 0), std::max(kBox + 2, t.height)};
  }
  if (!bordered_) return c;
  Backing b = backingFor(buttonStyle_);
  if (buttonStyle_ == ButtonStyle::Circular) {
    // Content of 10 by 12 is raised to 16 and padded by 4 on each side, which makes a circle 24
    // across.
    double side = std::max({c.width, c.height, 16.0}) + 2 * b.padding;
    return {side, side};
  }
  // A style with a fixed height grows for taller content but adds no vertical padding. With height
  // 0 the padding counts: RegularSquare around content 10 high gives max(20, 10 + 12) = 22.
  double height = b.height > 0 ? std::max(b.height, c.height) : std::max(20.0, c.height + 2 * b.padding);
  return {c.width + 2 * b.padding, height};
}

double Button::firstBaselineOffsetFromTop() const {
  if (!showsTitle()) return 0;
  TextMetrics m = measureText(titleText());
  // Until the view has a height, the intrinsic one stands in. The text is taken as vertically
  // centred: in a height of 22, text 16 high with its baseline at 12 gives 3 + 12 = 15.
  double h = bounds().size.height > 0 ? bounds().size.height : intrinsicContentSize().height;
  return (h - m.size.height) / 2 + m.firstBaseline;
}

void Button::place() {
  Rect b = bounds();
  Size t = titleSize(), i = imageSize(), c = contentSize();
  double midX = b.midX(), midY = b.midY();
  if (isMarked(type_)) {
    backing_->setFrame(Rect::make(b.minX(), midY - kBox / 2, kBox, kBox));
    mark_->setFrame(Rect::ofSize({kBox, kBox}));
    double x = b.minX() + kBox + kBoxGap;
    // The title gets at most what is left beside the box, and never a negative width. In bounds 90
    // wide starting at 0, x is 19 and a title of 100 is cut to 71.
    titleLayer_->setFrame(Rect::make(x, midY - t.height / 2, std::max(0.0, std::min(t.width, b.maxX() - x)), t.height));
    return;
  }
  Backing bz = backingFor(buttonStyle_);
  if (buttonStyle_ == ButtonStyle::Circular) {
    double side = std::min(b.width(), b.height());
    backing_->setFrame(Rect::make(midX - side / 2, midY - side / 2, side, side));
  } else {
    backing_->setFrame(b);
  }
  // A negative radius becomes half the shorter side, which rounds the ends fully at whatever size
  // the frame has.
  backing_->cornerRadius = bz.radius < 0 ? std::min(b.width(), b.height()) / 2 : bz.radius;
  // The title shrinks (and truncates) when the frame is narrower than the content.
  // A backing narrower than the content gives up its padding first, down to
  // a few points a side, before the title truncates.
  const double pad = bordered_ ? std::clamp((b.width() - t.width) / 2, std::min(kMinPadding, bz.padding), bz.padding) : 0;
  // Take Rounded, a title 80 wide and no image. In a width of 100 the pad is 10 and the title fits
  // in the 80 left; in a width of 86 the pad stops at 5 and the title gets 76.
  double room = std::max(0.0, b.width() - 2 * pad);
  bool sideBySide = imagePosition_ == ImagePosition::ImageLeft || imagePosition_ == ImagePosition::ImageRight;
  // Only the title gives way; the image keeps its full width.
  double titleWidth = std::min(t.width, std::max(0.0, room - (sideBySide && showsImage() ? i.width + kImageGap : 0)));
  // Side by side, the natural width loses just what the title lost: image 16, gap 4 and a title
  // cut from 80 to 60 give 100 - 20 = 80.
  double contentWidth = sideBySide ? c.width - (t.width - titleWidth) : std::max(titleWidth, i.width);
  double x0 = midX - contentWidth / 2, y0 = midY - c.height / 2;
  // Both parts start centred, and the cases below move them along one axis only. Positions without
  // a case, such as ImageOverlaps, stay centred.
  Rect image = Rect::make(midX - i.width / 2, midY - i.height / 2, i.width, i.height);
  Rect title = Rect::make(midX - titleWidth / 2, midY - t.height / 2, titleWidth, t.height);
  switch (imagePosition_) {
    case ImagePosition::ImageLeft:
      image.origin.x = x0;
      title.origin.x = x0 + (showsImage() ? i.width + kImageGap : 0);
      break;
    case ImagePosition::ImageRight:
      title.origin.x = x0;
      image.origin.x = x0 + titleWidth + (showsTitle() ? kImageGap : 0);
      break;
    case ImagePosition::ImageAbove:  // y grows upwards: the image sits higher
      title.origin.y = y0;
      image.origin.y = y0 + t.height + (showsTitle() ? kStackGap : 0);
      break;
    case ImagePosition::ImageBelow:
      image.origin.y = y0;
      title.origin.y = y0 + i.height + (showsImage() ? kStackGap : 0);
      break;
    default: break;
  }
  imageLayer_->setFrame(image);
  titleLayer_->setFrame(title);
}

// Type, state and colours may all have changed since the last pass, so values are written again
// for both outcomes instead of relying on what the layers hold.
void Button::updateLayer() {
  bool on = state_ == ControlState::On, pressed = isHighlighted(), enabled = isEnabled();
  bool marked = isMarked(type_);
  backing_->hidden = !(bordered_ || marked);
  backing_->borderWidth = 1;
  backing_->borderColor = resolve(colors::kControlBorder);
  if (marked) {
    bool radio = type_ == ButtonType::Radio;
    // Marked kinds get their radius here, the others in place().
    backing_->cornerRadius = radio ? kBox / 2 : 3;
    // On wins over pressed, so a checked box keeps its accent colour while held down.
    backing_->backgroundColor = resolve(on ? colors::kControlAccent : pressed ? colors::kControlPressed : colors::kControl);
    mark_->hidden = !on;
    // Both marks use the coordinates of the 14-point box. The dot is centred, since 4.5 + 5 + 4.5
    // = 14.
    mark_->path = radio ? Path::ellipse(Rect::make(4.5, 4.5, 5, 5))
                        : Path().addPolyline({{3.5, 7}, {6, 4.5}, {10.5, 10}});
    // The dot is filled and the tick is stroked, so the unused colour has to be cleared each time.
    mark_->fillColor = radio ? Color::white(1) : Color::clear();
    mark_->strokeColor = radio ? Color::clear() : Color::white(1);
    mark_->lineWidth = 1.8;
    mark_->lineCap = LineCap::Round;
    mark_->lineJoin = LineJoin::Round;
  } else {
    mark_->hidden = true;
    DynamicColor fill = backingColor_ ? *backingColor_
                        : type_ == ButtonType::Toggle && on ? colors::kControlAccent
                                                            : colors::kControl;
    // The pressed colour replaces even a custom backing colour.
    backing_->backgroundColor = resolve(pressed ? colors::kControlPressed : fill);
  }
  titleLayer_->hidden = !showsTitle();
  titleLayer_->attributedString.reset();
  if (attributedTitle_) titleLayer_->attributedString = attributedTitle_->resolved(effectiveAppearance());
  titleLayer_->string = title_;
  titleLayer_->font = font();
  titleLayer_->truncationMode = TruncationMode::Tail;
  DynamicColor text = tint_ ? *tint_
                      : type_ == ButtonType::Toggle && on && bordered_ ? DynamicColor::fixed(Color::white(1))
                                                                      : colors::kLabel;
  // Being disabled overrides the tint for a plain title.
  titleLayer_->foregroundColor = resolve(enabled ? text : colors::kDisabledControlText);
  // Attributed titles keep their own colours, so dimming goes through opacity.
  double contentOpacity = !enabled ? 0.5 : pressed && !bordered_ ? 0.7 : 1;
  // A disabled plain title already has its own colour, so lowering its opacity too would dim it
  // twice.
  titleLayer_->opacity = attributedTitle_ ? contentOpacity : (pressed && !bordered_ ? 0.7 : 1);
  imageLayer_->hidden = !showsImage();
  imageLayer_->opacity = contentOpacity;
  if (showsImage()) {
    auto img = tint_ ? std::make_shared<const Image>(image_->tinted(resolve(*tint_))) : image_;
    imageLayer_->contents = img;
    imageLayer_->contentsScale = image_->scale();
  } else {
    imageLayer_->contents.reset();
  }
}

}  // namespace gp
