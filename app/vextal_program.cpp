// Vextal's start-up: the application object, its title, the main window, the
// application-wide exception handler, then the message loop until the main window closes.
#include "vextal_program.h"

#include <clocale>
#include <exception>

#include "embedded_resources.h"
#include "main_form.h"
#include "vcl/application.h"
#include "vcl/application_icon.h"
#include "vcl/application_version.h"
#include "vextal_version.h"

int RunVextal(int& argc, char** argv) {
    // The log's date-time text follows the user's regional settings.
    std::setlocale(LC_ALL, "");

    TApplication& application = Application();
    application.Initialize(argc, argv);
    SetApplicationVersion(kVersionInfo.FileVersionText);
    SetApplicationIcon(
        {EmbeddedIcon16(), EmbeddedIcon(), EmbeddedIcon48(), EmbeddedIcon64(), EmbeddedIcon128()});
    application.SetTitle("Vextal");
    try {
        application.CreateForm(Form1);
    } catch (const std::exception& e) {
        // Before the handler below exists: the platform's own report, and the end.
        application.ShowException(e);
        application.Finalize();
        return 1;
    }
    application.OnException = [](TComponent* sender, const std::exception& e) {
        Form1->VextalException(sender, e);
    };
    // Logout or Ctrl+C close the window as the user's close does (a run is cancelled and
    // logged, the position kept); the exit status then says which signal it was.
    application.HandleTerminationSignals();
    application.Run();
    const int signal = application.TerminationSignal();
    application.Finalize();
    return signal == 0 ? 0 : 128 + signal;
}
