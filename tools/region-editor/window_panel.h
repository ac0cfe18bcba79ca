#pragma once
// The panel that sets the simulated window the description is evaluated for: its size,
// its border style (the six of a form) and the caption heights; it shows the client
// origin and size that follow from them.
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

struct WindowSettings {
    int width = 360;
    int height = 119;
    QString borderStyle = QStringLiteral("bsSingle");
    int captionHeight = 0;
    int smallCaptionHeight = 0;
};

class WindowPanel : public QWidget {
    Q_OBJECT
public:
    explicit WindowPanel(QWidget* parent = nullptr);

    static const QStringList& borderStyles();

    WindowSettings settings() const;
    void setSettings(const WindowSettings& settings);
    // The derived client area, shown read-only.
    void showClient(int left, int top, int width, int height);

signals:
    void changed();

private:
    QSpinBox* width_;
    QSpinBox* height_;
    QComboBox* borderStyle_;
    QSpinBox* caption_;
    QSpinBox* smallCaption_;
    QLabel* client_;
    bool updating_ = false;
};
