import QtQuick
import Tolvane.Controls

// Asks before the application ends. ask() answers only once the user has chosen: a promise
// that resolves true after "Si" (and the exit), false after "Cancelar" or a tap outside.
StandardDialog {
    id: dialog

    property var exitAction: function() { ControlSupport.exitApp(); }
    property var pendingResolve: null

    signal answeredWith(bool exiting)

    function ask() {
        return new Promise(function(resolve) {
            if (dialog.pendingResolve)
                dialog.pendingResolve(false);
            dialog.pendingResolve = resolve;
            dialog.open();
        });
    }

    function finish(exiting) {
        const resolve = pendingResolve;
        pendingResolve = null;
        answeredWith(exiting);
        if (resolve)
            resolve(exiting);
    }

    title: "Alerta"
    text: "Quieres salir?"
    confirmText: "Si"
    cancelText: "Cancelar"
    confirmAction: function() {
        dialog.close();
        dialog.finish(true);
        dialog.exitAction();
    }
    cancelAction: function() { dialog.finish(false); }
    onDismissed: finish(false)
}
