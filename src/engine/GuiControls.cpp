/*
 * Gives GUI objects described, named properties and implements the control tree: geometry,
 * visibility, focus, hit testing, drawing and event dispatch. Each class level's
 * DescribeProperties calls its base first and adds name, type and tag entries; the table is built
 * on first query. Getting or setting by name looks up the tag and sends it down the virtual
 * GetProperty/SetProperty chain, where each level handles its own tags and hands the rest to its
 * base. Controls hold raw child pointers; a child joins its parent when built and leaves when
 * destroyed, and the root's ForgetControl drops any mouse state pointing at it. Mouse input enters
 * at TGuiTaskbar::RouteMouse, which tracks capture, clicks and hovering; key input follows the
 * focused_ chain down.
 */
#include "engine/GuiControls.h"
#include "engine/GfxCanvas.h"
#include "engine/GfxFonts.h"
#include "engine/GuiForm.h"
#include "engine/GuiForms.h"
#include "engine/TextUtil.h"
#include <algorithm>
#include <climits>

namespace {

// Clamps 64-bit sums back into int: a Left of INT_MAX plus a width of 10 stays INT_MAX instead of
// wrapping.
int Saturate(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Tags of the component and control levels.
enum : uint32_t {
    // Tags start after kComponentTags and the control tags after kControlTags, so they cannot
    // collide with tags of the base levels.
    tagLeft = kComponentTags,
    tagTop,
    tagWidth,
    tagHeight,
    tagTag,
    tagVisible,
    tagEnabled,
};
enum : uint32_t {
    tagName = kControlTags,
    tagDrawFx,
    tagFont,
    tagBkgrnd,
    tagBorder,
    tagSelected,
    tagDisabledFont,
};

} // namespace

// The field is left unchanged when the value does not convert.
bool AssignInteger(const TGuiVariant& value, int& field) {
    int32_t n;
    if (!value.ToInteger(n)) return false;
    field = n;
    return true;
}

bool AssignColor(const TGuiVariant& value, TGfxColor& field) {
    int32_t n;
    if (!value.ToInteger(n)) return false;
    // The integer's bits become the colour: -1 gives all bits set.
    field = TGfxColor(uint32_t(n));
    return true;
}

bool AssignBoolean(const TGuiVariant& value, bool& field) { return value.ToBoolean(field); }

// ---- TGuiObject

void TGuiObject::EnsureDescribed() const {
    // Marked before describing, so a DescribeProperties that itself queries properties does not
    // start describing again.
    if (described_) return;
    described_ = true;
    // Describing only enters table entries and names; it changes no state a caller sees.
    const_cast<TGuiObject*>(this)->DescribeProperties();
}

std::string_view TGuiObject::ClassName() const {
    EnsureDescribed();
    return className_;
}

std::string_view TGuiObject::Description() const {
    EnsureDescribed();
    return description_;
}

const std::vector<TGuiProperty>& TGuiObject::Properties() const {
    EnsureDescribed();
    return properties_;
}

const TGuiProperty* TGuiObject::FindProperty(std::string_view name) const {
    // Case-insensitive, first match wins; base levels add their entries first, so a name entered
    // twice resolves to the base entry.
    for (const TGuiProperty& p : Properties())
        if (SameText(p.Name, name)) return &p;
    return nullptr;
}

void TGuiObject::SetClassInfo(std::string_view name, std::string_view description) {
    className_ = name;
    description_ = description;
}

void TGuiObject::AddProperty(std::string_view name, uint8_t type, std::string_view description,
                             uint32_t tag) {
    properties_.push_back(TGuiProperty{name, type, description, tag});
}

// Unknown tags read as integer 0 at the bottom of the chain.
TGuiVariant TGuiObject::GetProperty(uint32_t) const { return TGuiVariant(int32_t(0)); }
// Unknown tags are accepted and ignored at the bottom of the chain.
bool TGuiObject::SetProperty(uint32_t, const TGuiVariant&) { return true; }
TGuiFill* TGuiObject::GetFill(uint32_t) { return nullptr; }
TGuiFont* TGuiObject::GetFont(uint32_t) { return nullptr; }

void TGuiObject::SetFill(uint32_t tag, const TGuiFill& fill) {
    if (TGuiFill* own = GetFill(tag)) *own = fill;
}

void TGuiObject::SetFont(uint32_t tag, const TGuiFont& font) {
    if (TGuiFont* own = GetFont(tag)) *own = font;
}

bool TGuiObject::SetPropertyByName(std::string_view name, const TGuiVariant& value) {
    const TGuiProperty* p = FindProperty(name);
    // A name with no property counts as set, and nothing changes.
    return p ? SetProperty(p->Tag, value) : true;
}

TGuiVariant TGuiObject::GetPropertyByName(std::string_view name) const {
    const TGuiProperty* p = FindProperty(name);
    return p ? GetProperty(p->Tag) : TGuiVariant(int32_t(0));
}

TGuiFill* TGuiObject::GetFillByName(std::string_view name) {
    const TGuiProperty* p = FindProperty(name);
    // The type check keeps a font or plain property from being handed out as a fill.
    return p && p->Type == ptFill ? GetFill(p->Tag) : nullptr;
}

TGuiFont* TGuiObject::GetFontByName(std::string_view name) {
    const TGuiProperty* p = FindProperty(name);
    return p && p->Type == ptFont ? GetFont(p->Tag) : nullptr;
}

// ---- TGuiComponent

void TGuiComponent::DescribeProperties() {
    // Base first, so entries run from base to derived; the last SetClassInfo wins, leaving the
    // most derived class name.
    TGuiObject::DescribeProperties();
    SetClassInfo("TGuiComponent", "TGuiComponent generic class");
    AddProperty("Left", ptInteger, "The horizontal position of component in pixels", tagLeft);
    AddProperty("Top", ptInteger, "The vertical position of component in pixels", tagTop);
    AddProperty("Width", ptInteger, "The horizontal size of component in pixels", tagWidth);
    AddProperty("Height", ptInteger, "The vertical size of component in pixels", tagHeight);
    AddProperty("Tag", ptString, "User-defined attribute", tagTag);
    AddProperty("Visible", ptBoolean, "Whether this component is visible or not", tagVisible);
    AddProperty("Enabled", ptBoolean, "Whether this component can receive and respond to events",
                tagEnabled);
}

void TGuiComponent::SetBounds(const TIntRect& rect) {
    TIntRect r = rect;
    // BoundsChanging may adjust the rectangle before it is stored.
    BoundsChanging(r);
    bounds_ = r;
}

void TGuiComponent::SetLeft(int value) {
    const TIntRect& b = bounds_;
    // Moving keeps the size: the new right edge is the new left plus the old width.
    SetBounds({value, b.Top, Saturate(int64_t(value) + Width()), b.Bottom});
}

void TGuiComponent::SetTop(int value) {
    const TIntRect& b = bounds_;
    SetBounds({b.Left, value, b.Right, Saturate(int64_t(value) + Height())});
}

void TGuiComponent::SetWidth(int value) {
    const TIntRect& b = bounds_;
    // Width and height are set through the right and bottom edges; the left and top stay.
    SetBounds({b.Left, b.Top, Saturate(int64_t(b.Left) + value), b.Bottom});
}

void TGuiComponent::SetHeight(int value) {
    const TIntRect& b = bounds_;
    SetBounds({b.Left, b.Top, b.Right, Saturate(int64_t(b.Top) + value)});
}

void TGuiComponent::Show() {
    visible_ = true;
    // The flag is set before DoShow, so the parent's FirstActiveChild can pick this control.
    DoShow();
    if (OnShow) OnShow(this);
}

void TGuiComponent::Hide() {
    visible_ = false;
    // OnHide runs before DoHide; the flag is already cleared, so DoHide's FirstActiveChild passes
    // over this control.
    if (OnHide) OnHide(this);
    DoHide();
}

void TGuiComponent::SetVisible(bool value) {
    // Setting the current value sends no show or hide notification.
    if (value == visible_) return;
    if (value)
        Show();
    else
        Hide();
}

void TGuiComponent::SetEnabled(bool value) {
    if (value == enabled_) return;
    // Stored before DoEnable or DoDisable, so they see the new state.
    enabled_ = value;
    if (value)
        DoEnable();
    else
        DoDisable();
}

TGuiVariant TGuiComponent::GetProperty(uint32_t tag) const {
    switch (tag) {
    case tagLeft:
        return Left();
    case tagTop:
        return Top();
    case tagWidth:
        return Width();
    case tagHeight:
        return Height();
    case tagTag:
        return Tag;
    case tagVisible:
        return visible_;
    case tagEnabled:
        return enabled_;
    default:
        return TGuiObject::GetProperty(tag);
    }
}

bool TGuiComponent::SetProperty(uint32_t tag, const TGuiVariant& value) {
    int32_t n = 0;
    bool b = false;
    switch (tag) {
    case tagLeft:
    case tagTop:
    case tagWidth:
    case tagHeight:
        // A value that does not convert fails without touching the bounds.
        if (!value.ToInteger(n)) return false;
        if (tag == tagLeft) SetLeft(n);
        if (tag == tagTop) SetTop(n);
        if (tag == tagWidth) SetWidth(n);
        if (tag == tagHeight) SetHeight(n);
        return true;
    case tagTag:
        // The Tag property takes the value as given, with no conversion check.
        Tag = value;
        return true;
    case tagVisible:
        if (!value.ToBoolean(b)) return false;
        SetVisible(b);
        return true;
    case tagEnabled:
        if (!value.ToBoolean(b)) return false;
        SetEnabled(b);
        return true;
    default:
        return TGuiObject::SetProperty(tag, value);
    }
}

// ---- TGuiControl

TGuiControl::TGuiControl(TGuiControl* parent) : parent_(parent) {
    // The child joins the end of the parent's list and becomes its focus when the parent has none.
    if (parent_) parent_->AddChild(this);
}

TGuiControl::~TGuiControl() {
    // Set first so that children taking themselves out below do not choose a new focus among
    // siblings also being destroyed.
    destroying_ = true;
    // Children go first; Root is then found while parent_ is still set, so the true root forgets
    // this control before it leaves its parent.
    ClearChildren();
    Root()->ForgetControl(this);
    if (parent_) parent_->RemoveChild(this);
}

void TGuiControl::AddChild(TGuiControl* child) {
    children_.push_back(child);
    // The first child added becomes the focus.
    if (!focused_) focused_ = child;
}

void TGuiControl::RemoveChild(TGuiControl* child) {
    const auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    // When the focus leaves, the first visible, enabled child takes over, or none while this
    // control is being destroyed.
    if (focused_ == child) focused_ = destroying_ ? nullptr : FirstActiveChild();
}

TGuiControl* TGuiControl::Child(int index) const {
    return index >= 0 && index < ChildCount() ? children_[size_t(index)] : nullptr;
}

int TGuiControl::IndexOf(const TGuiControl* child) const {
    const auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : int(it - children_.begin());
}

void TGuiControl::ClearChildren() {
    // Each child takes itself out of the list as it goes.
    while (!children_.empty()) delete children_.back();
}

TGuiControl* TGuiControl::FindControl(std::string_view name) {
    // Depth-first: this control, then each child's subtree in list order.
    if (SameText(Name, name)) return this;
    for (TGuiControl* c : children_)
        if (TGuiControl* found = c->FindControl(name)) return found;
    return nullptr;
}

void TGuiControl::BringToFront() {
    if (!parent_) return;
    auto& list = parent_->children_;
    const auto it = std::find(list.begin(), list.end(), this);
    // Index 0 is the top: drawn last and hit first. From [A, B, C], C to the front gives [C, A,
    // B].
    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
}

void TGuiControl::SendToBack() {
    if (!parent_) return;
    auto& list = parent_->children_;
    const auto it = std::find(list.begin(), list.end(), this);
    // Moves to the end of the list: drawn first, hit last.
    if (it != list.end()) std::rotate(it, it + 1, list.end());
}

TIntRect TGuiControl::ScreenRect() const {
    int64_t dx = 0, dy = 0;
    // Bounds are relative to the parent, so every ancestor's offset is added up.
    for (const TGuiControl* p = parent_; p; p = p->parent_) {
        dx += p->Left();
        dy += p->Top();
    }
    const TIntRect& b = Bounds();
    return TIntRect{Saturate(b.Left + dx), Saturate(b.Top + dy), Saturate(b.Right + dx),
                    Saturate(b.Bottom + dy)};
}

TIntRect TGuiControl::VisibleRect() const {
    const TIntRect own = ScreenRect();
    // Clipped by every ancestor's visible rectangle in turn.
    return parent_ ? IntersectRects(own, parent_->VisibleRect()) : own;
}

TGuiPoint TGuiControl::ScreenToClient(TGuiPoint p) const {
    const TIntRect r = ScreenRect();
    return TGuiPoint{Saturate(int64_t(p.X) - r.Left), Saturate(int64_t(p.Y) - r.Top)};
}

bool TGuiControl::IsFocused() const {
    // Focused only when every ancestor's focus points down the path to this control; the root
    // always counts as focused.
    for (const TGuiControl* c = this; c->parent_; c = c->parent_)
        if (c->parent_->focused_ != c) return false;
    return true;
}

void TGuiControl::SetFocus() {
    // Points each ancestor's focus down the path to this control.
    for (TGuiControl* c = this; c->parent_; c = c->parent_) c->parent_->focused_ = c;
}

TGuiControl* TGuiControl::FirstActiveChild() const {
    for (TGuiControl* c : children_)
        if (c->Visible() && c->Enabled()) return c;
    return nullptr;
}

bool TGuiControl::HiddenOnTheWay() const {
    // Starts with this control itself.
    for (const TGuiControl* c = this; c; c = c->parent_)
        if (!c->Visible()) return true;
    return false;
}

void TGuiControl::DoShow() {
    // A shown control gives its parent a focus only when the parent has none.
    if (parent_ && !parent_->focused_) parent_->focused_ = parent_->FirstActiveChild();
}

void TGuiControl::DoHide() {
    // The focus moves on only when this control held it.
    if (parent_ && parent_->focused_ == this) parent_->focused_ = parent_->FirstActiveChild();
}

TGuiControl* TGuiControl::HitTest(TGuiPoint p) {
    // Children are tried from index 0, the topmost drawn, and the deepest hit wins; a control
    // outside its clipped rectangle is never hit.
    if (!Visible() || !RectHolds(VisibleRect(), p)) return nullptr;
    for (TGuiControl* c : children_)
        if (TGuiControl* hit = c->HitTest(p)) return hit;
    return this;
}

void TGuiControl::MouseEvent(TGuiPoint p, int event, int button, TGuiShift shift) {
    // Clicks are dropped when this control or any ancestor is hidden.
    if ((event == meClick || event == meDblClick) && HiddenOnTheWay()) return;
    if (event == meEnter) mouseOver_ = true;
    if (event == meLeave) mouseOver_ = false;
    DoMouse(p, event, button, shift);
    if (OnMouse) OnMouse(this, p, button, shift, event);
    switch (event) {
    case meClick:
        // A click fires only on an enabled control with the point inside its own screen rectangle.
        if (Enabled() && OnClick && RectHolds(ScreenRect(), p)) OnClick(this);
        break;
    case meDblClick:
        if (Enabled() && OnDblClick && RectHolds(ScreenRect(), p)) OnDblClick(this);
        break;
    case meEnter:
        if (OnMouseEnter) OnMouseEnter(this);
        break;
    case meLeave:
        if (OnMouseLeave) OnMouseLeave(this);
        break;
    default:
        break;
    }
}

void TGuiControl::KeyEvent(int key, int event, TGuiShift shift) {
    // Checked at every level, so a hidden or disabled ancestor stops keys for everything below it.
    if (!Visible() || !Enabled()) return;
    // Keys pass down the focus chain; only the control with no focused child runs DoKey and OnKey.
    if (focused_) {
        focused_->KeyEvent(key, event, shift);
        return;
    }
    DoKey(key, event, shift);
    if (OnKey) OnKey(this, key, shift, event);
}

void TGuiControl::DrawTree() {
    TGfxCanvas* canvas = Canvas();
    if (!canvas) return;
    const TIntRect visible = VisibleRect();
    if (RectEmpty(visible)) return;
    // The clip is set and restored around this control's own Draw only; each child clips to its
    // own visible rectangle.
    const TIntRect saved = canvas->GetClipRect();
    canvas->SetClipRect(visible);
    Draw();
    canvas->SetClipRect(saved);
    // Index 0 is painted last, on top. A Draw that adds or frees children is not expected;
    // the index check keeps a shrinking list safe.
    for (int i = ChildCount() - 1; i >= 0; --i) {
        // Skips an index that no longer exists when Draw has shrunk the list.
        if (i >= ChildCount()) continue;
        TGuiControl* c = children_[size_t(i)];
        if (c->Visible()) c->DrawTree();
    }
}

void TGuiControl::UpdateTree() {
    Update();
    // Updates run top-down, each parent before its children, in list order.
    for (int i = 0; i < ChildCount(); ++i) children_[size_t(i)]->UpdateTree();
}

TGuiControl* TGuiControl::Root() {
    TGuiControl* c = this;
    while (c->parent_) c = c->parent_;
    return c;
}

const TGuiContext* TGuiControl::GuiContext() const {
    const TGuiControl* c = this;
    while (c->parent_) c = c->parent_;
    // The context belongs to the root; with none, Canvas, Images and Fonts all give null.
    return c->OwnContext();
}

TGfxCanvas* TGuiControl::Canvas() const {
    const TGuiContext* c = GuiContext();
    return c ? c->Canvas : nullptr;
}

TGfxImages* TGuiControl::Images() const {
    const TGuiContext* c = GuiContext();
    return c ? c->Images : nullptr;
}

TGfxFonts* TGuiControl::Fonts() const {
    const TGuiContext* c = GuiContext();
    return c ? c->Fonts : nullptr;
}

TGfxFont* TGuiControl::PrepareFont(const TGuiFont& font) const { return font.Prepare(Fonts()); }

void TGuiControl::FillArea(const TIntRect& r, const TGuiFill& fill, uint32_t drawFx) const {
    TGfxCanvas* canvas = Canvas();
    if (!canvas || !fill.Drawn || RectEmpty(r)) return;
    const float l = float(r.Left), t = float(r.Top), rt = float(r.Right), b = float(r.Bottom);
    // Corners run clockwise from top-left, the order the fill's corner colours are given in.
    canvas->FillQuad(TPoint4{{{l, t}, {rt, t}, {rt, b}, {l, b}}}, fill.Corners(), drawFx);
}

void TGuiControl::FrameArea(const TIntRect& r, const TGuiFill& fill, uint32_t drawFx) const {
    TGfxCanvas* canvas = Canvas();
    if (!canvas || !fill.Drawn || RectEmpty(r)) return;
    const float l = float(r.Left), t = float(r.Top), rt = float(r.Right), b = float(r.Bottom);
    canvas->FrameQuad(TPoint4{{{l, t}, {rt, t}, {rt, b}, {l, b}}}, fill.Corners(), drawFx);
}

void TGuiControl::DescribeProperties() {
    TGuiComponent::DescribeProperties();
    SetClassInfo("TGuiControl", "TGuiControl generic class");
    AddProperty("Name", ptString, "The unique name of control", tagName);
    AddProperty("DrawFx", ptDrawFx, "Drawing effect used with this control", tagDrawFx);
}

// Adds an entry only on an exact match with a lower-case key; any other name adds nothing.
void TGuiControl::AddStandardProperty(std::string_view lowerName) {
    struct Standard {
        std::string_view key, name;
        uint8_t type;
        std::string_view description;
        uint32_t tag;
    };
    static constexpr Standard kStandard[] = {
        {"font", "Font", ptFont, "The font of the displayed text", tagFont},
        {"bkgrnd", "Bkgrnd", ptFill, "How to fill the background of this control", tagBkgrnd},
        {"border", "Border", ptFill, "The fill style of control's border", tagBorder},
        {"selected", "Selected", ptFill, "How to fill the control when it's selected", tagSelected},
        {"disabledfont", "DisabledFont", ptFont, "The text font when the control is disabled",
         tagDisabledFont},
    };
    for (const Standard& s : kStandard)
        if (s.key == lowerName) AddProperty(s.name, s.type, s.description, s.tag);
}

TGuiVariant TGuiControl::GetProperty(uint32_t tag) const {
    switch (tag) {
    case tagName:
        return Name;
    case tagDrawFx:
        return int32_t(DrawFx);
    default:
        return TGuiComponent::GetProperty(tag);
    }
}

bool TGuiControl::SetProperty(uint32_t tag, const TGuiVariant& value) {
    switch (tag) {
    case tagName:
        Name = value.ToString();
        return true;
    case tagDrawFx: {
        int32_t n;
        if (!value.ToInteger(n)) return false;
        // The integer's bits are kept as the unsigned effect value.
        DrawFx = uint32_t(n);
        return true;
    }
    default:
        return TGuiComponent::SetProperty(tag, value);
    }
}

TGuiFill* TGuiControl::GetFill(uint32_t tag) {
    switch (tag) {
    case tagBkgrnd:
        return &Bkgrnd;
    case tagBorder:
        return &Border;
    case tagSelected:
        return &Selected;
    default:
        return TGuiComponent::GetFill(tag);
    }
}

TGuiFont* TGuiControl::GetFont(uint32_t tag) {
    switch (tag) {
    case tagFont:
        return &Font;
    case tagDisabledFont:
        return &DisabledFont;
    default:
        return TGuiComponent::GetFont(tag);
    }
}

// ---- TGuiTaskbar

TGuiTaskbar::TGuiTaskbar() : TGuiControl(nullptr) { SetBounds({0, 0, 800, 600}); }

// Run here rather than in the base destructor so the children's ForgetControl calls still find
// this taskbar's mouse state in place.
TGuiTaskbar::~TGuiTaskbar() {
    // Free the tree while the mouse state it points into is still ours.
    ClearChildren();
}

void TGuiTaskbar::DescribeProperties() {
    TGuiControl::DescribeProperties();
    SetClassInfo("TGuiTaskbar", "The invisible container of all windows");
}

bool TGuiTaskbar::LoadFromFile(const std::string& fileName) {
    return LoadGuiForms(*this, fileName);
}

TGuiControl* TGuiTaskbar::HitTest(TGuiPoint p) {
    TGuiControl* hit = TGuiControl::HitTest(p);
    // The taskbar itself never counts as hit, so empty space gives null.
    return hit == this ? nullptr : hit;
}

void TGuiTaskbar::ForgetControl(TGuiControl* control) {
    if (underMouse_ == control) underMouse_ = nullptr;
    if (capture_ == control) capture_ = nullptr;
    if (released_ == control) released_ = nullptr;
    if (target_ == control) target_ = nullptr;
    if (receiver_ == control) receiver_ = nullptr;
}

void TGuiTaskbar::RouteMouse(TGuiPoint p, int event, int button, TGuiShift shift) {
    lastPoint_ = p;
    lastButton_ = button;
    lastShift_ = shift;
    target_ = HitTest(p);
    // While a control holds the capture, it receives events wherever the pointer is.
    receiver_ = capture_ ? capture_ : target_;

    if (event == meDown) {
        // A fresh press with no button held forgets the control of the last release.
        if (buttons_ == 0) released_ = nullptr;
        if (target_) {
            if (buttons_ == 0) {
                // A disabled control keeps the capture (so the release is not taken for a
                // click elsewhere) but not the focus: typing goes on where it went.
                if (target_->Enabled()) target_->SetFocus();
                capture_ = target_;
            }
            // A form holding the capture takes the focus on every press.
            if (dynamic_cast<TGuiForm*>(capture_)) capture_->SetFocus();
        }
        ++buttons_;
    } else if (event == meUp) {
        // A release whose press never reached us (it began outside the window) counts nothing.
        buttons_ = std::max(0, buttons_ - 1);
        if (buttons_ == 0) {
            // The captor is remembered so a click arriving after the release still finds it.
            released_ = capture_;
            capture_ = nullptr;
        }
    } else if (event == meClick || event == meDblClick) {
        // A click is the press and the release on one control, as on every desktop: it goes
        // to the control that held the capture, and only when the point is still over it.
        receiver_ = capture_ ? capture_ : released_;
        // Example: pressed on A and released over B gives receiver A and target B, so the click is
        // dropped.
        if (receiver_ != target_) receiver_ = nullptr;
    }

    const bool free = buttons_ == 0;
    // Enter and leave are sent only while no button is held; enter reaches the new control before
    // the event, leave reaches the old one after it.
    if (free && target_ != underMouse_ && target_) target_->MouseEvent(p, meEnter, mbNone, shift);
    // A disabled receiver gets no events, even while it holds the capture.
    if (receiver_ && receiver_->Enabled()) receiver_->MouseEvent(p, event, button, shift);
    if (free && target_ != underMouse_) {
        if (underMouse_) underMouse_->MouseEvent(p, meLeave, mbNone, shift);
        underMouse_ = target_;
    }
    // Cleared after each call so no pointer from this pass lasts into the next one.
    target_ = receiver_ = nullptr;
}
