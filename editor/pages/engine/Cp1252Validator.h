#pragma once

#include <QValidator>

// Lets an edit take only characters that the stored texts can hold (the
// Windows-1252 code page): a typed or pasted character outside it is
// refused, so what the page saves is what the user saw.
class CCp1252Validator : public QValidator {
public:
    explicit CCp1252Validator(QObject* parent);

    State validate(QString& input, int& pos) const override;

    static bool IsCp1252Text(const QString& text);
};
