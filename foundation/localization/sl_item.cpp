/*
 * Ties a text item to the registry: creation fills in the text first and registers second, and
 * destruction unregisters.
 */
#include "foundation/localization/sl_item.h"

#include "foundation/localization/sl.h"

SlItem::~SlItem() { Sl::RemoveItem(this); }

void SlItem::SetValue(std::string key) {
    _key = std::move(key);
    Set(Sl::GetValue(_key, _textCase));
}

void SlItem::OnCreate() {
    if (Enabled() && _autoSetKeyValue) SetValue(_key);
    Sl::AddItem(this);
}

void SlItem::OnDestroy() { Sl::RemoveItem(this); }
