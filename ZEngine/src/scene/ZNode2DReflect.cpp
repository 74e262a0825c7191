// Reflection of the node, the component and the component set (what scene files, the property grid,
// scripts and animation see), and the node's animation bridge, which works from that reflection.
#include "core/RegisterType.h"
#include "core/ZObjectVector.h"
#include "scene/ZComponent.h"
#include "scene/ZComponentSet.h"
#include "scene/ZNode2D.h"
#include "scene/ZSceneHooks.h"

// The metadata object stands for this exact class. Because the method is virtual, a subclass with
// its own override, such as ZPrefabNode, reports its own type even through a ZNode2D pointer.
ZMetaData* ZNode2D::GetMetaData() const
{
    return ::GetMetaData<ZNode2D>();
}

ZMetaData* ZComponent::GetMetaData() const
{
    return ::GetMetaData<ZComponent>();
}

ZMetaData* ZComponentSet::GetMetaData() const
{
    return ::GetMetaData<ZComponentSet>();
}

// Name is registered with its setter although it is marked ReadOnly: the mark is an attribute
// stored beside the accessors and does not remove the setter.
void ZComponent::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZComponent>()
        .AddConstructor<ZComponent>()
        .AddProperty("Name", &ZComponent::GetName, &ZComponent::SetName, { "ReadOnly" })
        .AddProperty("Enabled", &ZComponent::IsEnabled, &ZComponent::SetEnabled);
}

void ZComponentSet::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZObject, ZComponentSet>()
        .AddConstructor<ZComponentSet>()
        .AddField("mComponentsVector", &ZComponentSet::mComponentsVector, { "Hidden" });
}

// Accessors are registered as member pointers, and a pointer to a virtual method dispatches
// virtually, so a subclass that overrides SetPosition is reached through this entry without
// registering it again. Opacity reads the alpha of Color, so the two properties share one stored
// value. Size carries no CanBeAnimated mark and therefore stays out of GetAnimatableProperties.
// mComponents and mChilds are plain fields: writing them through reflection does not pass through
// AttachChild or AddComponent.
void ZNode2D::Reflect(ZMetaData& meta)
{
    using N = ZNode2D;
    meta.AddBase<ZObject, N>()
        .AddConstructor<N>()
        .AddProperty("Name", &N::GetName, &N::SetName)
        .AddProperty("UniqueName", &N::GetUniqueName, &N::SetUniqueName)
        .AddProperty("Tag", &N::GetTag, &N::SetTag)
        .AddProperty("PositionPercent", &N::IsPositionPercent, &N::SetIsPositionPercent)
        .AddProperty("AnchorPercent", &N::IsAnchorPercent, &N::SetIsAnchorPercent)
        .AddProperty("SizePercent", &N::IsSizePercent, &N::SetIsSizePercent)
        .AddProperty("Position", &N::GetPosition, &N::SetPosition, { "CanBeAnimated", "Position" })
        .AddProperty("Rotation", &N::GetRotation, &N::SetRotation, { "CanBeAnimated", "Rotation" })
        .AddProperty("Scale", &N::GetScale, &N::SetScale, { "CanBeAnimated", "Scale" })
        .AddProperty("Anchor", &N::GetAnchor, &N::SetAnchor, { "CanBeAnimated", "Anchor" })
        .AddProperty("Size", &N::GetSize, &N::SetSize)
        .AddProperty("Color", &N::GetColor, &N::SetColor, { "CanBeAnimated", "Color" })
        .AddProperty("Opacity", &N::GetOpacity, &N::SetOpacity, { "CanBeAnimated" })
        .AddProperty("Visible", &N::IsVisible, &N::SetVisible, { "CanBeAnimated" })
        .AddProperty("CascadeOpacity", &N::IsCascadeOpacityEnabled, &N::SetCascadeOpacityEnabled)
        .AddProperty("BlendMode", &N::GetBlendModeName, &N::SetBlendModeName)
        .AddMethod("FindNode", &N::FindNode)
        .AddMethod("GetParent", &N::GetParent)
        .AddMethod("SetName", &N::SetName)
        .AddMethod("GetChildNode", &N::GetChildNode)
        .AddMethod("GetChildsCount", &N::GetChildsCount)
        .AddMethod("AttachChild", &N::AttachChild)
        .AddMethod("GetChildByTag", &N::GetChildByTag)
        .AddMethod("AfterDeserialize", &N::AfterDeserialize, { "AfterDeserialize" })
        .AddField("mComponents", &N::mComponents, { "Hidden" })
        .AddField("mChilds", &N::mChilds, { "Hidden" });
}

namespace
{
// The flag exists to give the lambda an initialiser to run in, so the types are registered during
// static initialisation. Each vector type goes in ahead of the class it holds pointers to.
const bool sSceneTypesRegistered = [] {
    RegisterType<std::vector<ZComponent*>>("vector<ZComponent*>", &ReflectObjectVector<ZComponent>);
    RegisterType<ZComponent>("ZComponent", &ZComponent::Reflect);
    RegisterType<ZComponentSet>("ZComponentSet", &ZComponentSet::Reflect);
    RegisterType<std::vector<ZNode2D*>>("vector<ZNode2D*>", &ReflectObjectVector<ZNode2D>);
    RegisterType<ZNode2D>("ZNode2D", &ZNode2D::Reflect);
    return true;
}();

// Appends without clearing, so that several calls can build up one list.
void AppendAnimatable(const ZMetaData* meta, const std::string& prefix, std::vector<std::string>& names)
{
    for (ZMetaProperty* property : meta->GetPropertiesWithAttribute("CanBeAnimated"))
        names.push_back(prefix + property->GetName());
}
} // namespace

// Earlier contents of the list are lost. The node's own properties come first, unprefixed, then
// those of each component behind its name and a dot: a node with a component named "Mover" that
// marks "Speed" yields "Position", "Rotation" and so on, then "Mover.Speed". The virtual
// GetMetaData makes a subclass list its own type's properties.
void ZNode2D::GetAnimatableProperties(std::vector<std::string>& properties) const
{
    properties.clear();
    AppendAnimatable(GetMetaData(), std::string(), properties);
    for (ZComponent* component : mComponents->GetAll())
        AppendAnimatable(component->GetMetaData(), component->GetName() + ".", properties);
}

ZNodeChannelConnectorBase* (*gCreateChannelConnectorHook)(ZNode2D* node, ZAnimationChannelBase* channel) = nullptr;

// Callers must accept null: it is the answer for a null channel and for as long as no hook is
// installed.
ZNodeChannelConnectorBase* ZNode2D::CreateChannelConnector(ZAnimationChannelBase* channel)
{
    if (!channel || !gCreateChannelConnectorHook)
        return nullptr;
    return gCreateChannelConnectorHook(this, channel);
}
