#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include <QWidget>

class QLineEdit;

// A four-field address control: four numbers of 0 to 255, read and set as
// one 32-bit value with the first field in the most significant byte. An
// empty field counts as 0.
class CIpAddressEdit : public QWidget {
public:
    explicit CIpAddressEdit(QWidget* parent);

    uint32_t Address() const;
    void SetAddress(uint32_t address);
    QLineEdit* Field(int index) const { return m_fields.at(static_cast<size_t>(index)); }

    // Called when the user changes a field.
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    std::function<void()> m_onChange;
    std::array<QLineEdit*, 4> m_fields{};
};
