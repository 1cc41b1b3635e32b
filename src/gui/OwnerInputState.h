#pragma once
// The owner's name, sex and birth date while the program runs: one copy that
// the main window's owner row and the window "公司五行平衡取名法" both show and
// edit, so the last edit wins whichever window made it.

#include <QObject>

#include "shell/OwnerInputs.h"

namespace corvane {

class OwnerInputState : public QObject {
    Q_OBJECT
public:
    // Starts from the settings file.
    explicit OwnerInputState(QObject* parent = nullptr);

    const OwnerInputs& inputs() const { return m_inputs; }
    // Takes an edit; `changed` follows when anything differs.
    void update(const OwnerInputs& inputs);
    // Writes the inputs to the settings file (one write).
    void save() const;

signals:
    void changed();

private:
    OwnerInputs m_inputs;
};

}  // namespace corvane
