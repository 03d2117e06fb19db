// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader sees of a CBitmapSlider: a slider with its name, description, range
// and value, whose value it may also set (as if the user had moved the thumb).

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class CBitmapSlider;

class CBitmapSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit CBitmapSliderAccessible(CBitmapSlider* slider);

    // Registers the interface with Qt's accessibility once for the process.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

  private:
    CBitmapSlider* slider() const;
};
