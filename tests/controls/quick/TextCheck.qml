import QtQuick

// What a test reads of the texts a control draws: the text items it shows, and the width a text
// set plainly in a font takes. A text drawn narrower than its plain width lost characters (a "&"
// taken for a shortcut mark is not drawn).
Item {
    visible: false

    Text { id: reference; textFormat: Text.PlainText }

    function textItems(item) {
        let out = [];
        if (!item.visible)
            return out;
        if (item instanceof Text && item.text !== "")
            out.push(item);
        for (let i = 0; i < item.children.length; ++i)
            out = out.concat(textItems(item.children[i]));
        return out;
    }
    function plainWidth(text, font) {
        reference.font = font;
        reference.text = text;
        return reference.contentWidth;
    }
}
