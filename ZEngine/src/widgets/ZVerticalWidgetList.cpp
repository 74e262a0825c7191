/*
 * Each attach reruns one pass that places the children by a running sum of their heights, then
 * hands the new total up through enclosing lists.
 */
#include "widgets/ZVerticalWidgetList.h"

#include "core/RegisterType.h"

namespace
{
const bool sVerticalListRegistered = [] {
    RegisterType<ZVerticalWidgetList>("ZVerticalWidgetList", &ZVerticalWidgetList::Reflect);
    return true;
}();
} // namespace

ZVerticalWidgetList::ZVerticalWidgetList() = default;

ZMetaData* ZVerticalWidgetList::GetMetaData() const
{
    return ::GetMetaData<ZVerticalWidgetList>();
}

void ZVerticalWidgetList::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZWidget, ZVerticalWidgetList>().AddConstructor<ZVerticalWidgetList>();
}

bool ZVerticalWidgetList::AttachChild(ZNode2D* child)
{
    // A percent height would be taken from this list's height, which is itself the sum of its
    // children.
    if (ZWidget* widget = dynamic_cast<ZWidget*>(child); widget && widget->mSizePercent.y)
        return false;
    const bool attached = ZWidget::AttachChild(child);
    Relayout();
    return attached;
}

void ZVerticalWidgetList::Relayout()
{
    float y = 0.0f;
    for (ZNode2D* child : mChilds)
    {
        child->SetPosition(vec3(child->GetPosition().x, y, 0.0f));
        y += child->GetSize().y;
    }
    mSizePercent.y = false;
    // A percent width becomes the full parent width. Children 20 and 30 high sit at 0 and 20 and
    // give 50.
    SetSize(vec2(mSizePercent.x ? 1.0f : mSize.x, y));
    if (ZVerticalWidgetList* parent = dynamic_cast<ZVerticalWidgetList*>(mParent))
        parent->Relayout();
}
