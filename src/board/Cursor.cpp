#include "board/Cursor.h"
#include "engine/GfxDevice.h"
#include "engine/TextUtil.h"
#include "platform/Window.h"

TCursor::TCursor(TSpriteEngine* engine, platform::Window& window, const TGfxDevice& device)
    : TAnimatedSprite(engine), window_(window), device_(device) {
    SetName("cursor");
    SetImageName("cursor");
    SetZ(1000);
    DoAnimate = false;
    CollideMode = 1;
    CanCollide = false;
}

bool TCursor::ShowsPointer() const { return SameText(ImageName, "cursor"); }

void TCursor::Move(float Delta) {
    TAnimatedSprite::Move(Delta);
    int mx = 0, my = 0;
    window_.GetMousePosition(mx, my);
    const float sx = device_.ScaleX() > 0 ? device_.ScaleX() : 1.0f;
    const float sy = device_.ScaleY() > 0 ? device_.ScaleY() : 1.0f;
    HotX = float(mx) / sx;
    HotY = float(my) / sy;
    // A carried item hangs 20 logical pixels up and left, so that its point (20, 20) is drawn
    // under the mouse at every screen size.
    const float offset = ShowsPointer() ? 0.0f : 20.0f;
    X = HotX - offset;
    Y = HotY - offset;
}
