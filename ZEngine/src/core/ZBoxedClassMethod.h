// ZBoxedClassMethod: a method bound to an object, called through Any::Invoke / Any::InvokeWithArgs.
#pragma once

#include "core/Any.h"

class ZMetaMethod;
class ZFunction;

class ZBoxedClassMethod final : public ZBoxedValue
{
public:
    ZBoxedClassMethod(const Any& owner, const ZMetaMethod* method);

    Any Invoke() override;
    Any InvokeWithArgs(const std::vector<Any>& args) override;

    const ZMetaMethod* GetMethod() const { return mMethod; }

private:
    void* OwnerObject() const;

    Any mOwner;
    const ZMetaMethod* mMethod;
    const ZFunction* mFunction;
};
