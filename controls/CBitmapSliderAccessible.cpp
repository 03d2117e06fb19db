// SPDX-License-Identifier: GPL-3.0-or-later
#include "CBitmapSliderAccessible.h"

#include "CBitmapSlider.h"

namespace {

// Presents a CBitmapSlider to assistive technology through Qt's accessibility framework. Once
// install() has registered this factory, Qt calls it with a class name and an object; a null
// result leaves the object to other factories. The interface keeps no copy of the value: reads go
// to the slider's getters, and a write goes through MoveTo, so it is reported as a drag would be.
QAccessibleInterface* sliderInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("CBitmapSlider") && object && object->isWidgetType())
        return new CBitmapSliderAccessible(static_cast<CBitmapSlider*>(object));
    return nullptr;
}

} // namespace

CBitmapSliderAccessible::CBitmapSliderAccessible(CBitmapSlider* slider)
    : QAccessibleWidget(slider, QAccessible::Slider) {}

void CBitmapSliderAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(sliderInterface);
        return true;
    }();
    (void)installed;
}

CBitmapSlider* CBitmapSliderAccessible::slider() const {
    return static_cast<CBitmapSlider*>(widget());
}

void* CBitmapSliderAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast moves the pointer to the value-interface base; returning plain `this` as void*
    // would hand Qt the wrong subobject.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString CBitmapSliderAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value)
        return QString::number(slider()->GetPos());
    return QAccessibleWidget::text(type);
}

QVariant CBitmapSliderAccessible::currentValue() const {
    return slider()->GetPos();
}

void CBitmapSliderAccessible::setCurrentValue(const QVariant& value) {
    // A disabled slider ignores the request.
    if (slider()->isEnabled())
        slider()->MoveTo(value.toInt());
}

QVariant CBitmapSliderAccessible::maximumValue() const {
    return slider()->GetRangeMax();
}

QVariant CBitmapSliderAccessible::minimumValue() const {
    return slider()->GetRangeMin();
}

QVariant CBitmapSliderAccessible::minimumStepSize() const {
    return 1;
}
