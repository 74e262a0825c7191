/*
 * Registers the component during static initialisation and publishes its one string,
 * RestoreScript, as a property through the getter and setter; nothing here looks the function up
 * or calls it.
 */
#include "scene/ZComponentRestorer.h"

#include "core/RegisterType.h"

namespace
{
const bool sRegistered = [] {
    RegisterType<ZComponentRestorer>("ZComponentRestorer", &ZComponentRestorer::Reflect);
    return true;
}();
} // namespace

ZComponentRestorer::ZComponentRestorer()
{
    SetName("Restorer");
}

ZMetaData* ZComponentRestorer::GetMetaData() const
{
    return ::GetMetaData<ZComponentRestorer>();
}

void ZComponentRestorer::Reflect(ZMetaData& meta)
{
    meta.AddBase<ZComponent, ZComponentRestorer>()
        .AddConstructor<ZComponentRestorer>()
        .AddProperty("RestoreScript", &ZComponentRestorer::GetRestoreScript, &ZComponentRestorer::SetRestoreScript);
}
