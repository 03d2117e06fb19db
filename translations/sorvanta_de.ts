<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CMorvaneDlg</name>
    <message>
        <source>Can not find help file!</source>
        <translation>Die Hilfedatei wurde nicht gefunden!</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Dateien werden hinzugefügt …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Adding files... %1 of %2</source>
        <translation>Dateien werden hinzugefügt … %1 von %2</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>stopped before it started</source>
        <translation>vor dem Start angehalten</translation>
    </message>
    <message>
        <source>no audio stream</source>
        <translation>keine Tonspur</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>its video stream cannot be decoded</source>
        <translation>ihre Videospur kann nicht dekodiert werden</translation>
    </message>
    <message>
        <source>no audio in the clip range</source>
        <translation>kein Ton im Ausschnitt</translation>
    </message>
    <message>
        <source>the output codec is not MP3 or WMA</source>
        <translation>der Ausgabecodec ist weder MP3 noch WMA</translation>
    </message>
    <message>
        <source>its length is unknown</source>
        <translation>ihre Länge ist unbekannt</translation>
    </message>
    <message>
        <source>not a media file FFmpeg can read</source>
        <translation>keine Mediendatei, die FFmpeg lesen kann</translation>
    </message>
</context>
<context>
    <name>OutputFolderBox</name>
    <message>
        <source>The folder that you selected does not exist. Please specify a different folder!</source>
        <translation>Der gewählte Ordner existiert nicht. Bitte geben Sie einen anderen Ordner an!</translation>
    </message>
    <message>
        <source>Please select output folder:</source>
        <translation>Bitte wählen Sie den Ausgabeordner:</translation>
    </message>
    <message>
        <source>The output folder name is invalid!</source>
        <translation>Der Name des Ausgabeordners ist ungültig!</translation>
    </message>
</context>
<context>
    <name>ProgramOptions</name>
    <message>
        <source>Usage: sorvanta [FILE...]
Converts the sound of audio and video files to MP3 or WMA. Each FILE is added to the task list.

  -h, --help     show this text
  -v, --version  show the version
</source>
        <translation>Aufruf: sorvanta [DATEI...]
Wandelt den Ton von Audio- und Videodateien in MP3 oder WMA um. Jede DATEI wird in die Aufgabenliste aufgenommen.

  -h, --help     diesen Text zeigen
  -v, --version  die Version zeigen
</translation>
    </message>
</context>
<context>
    <name>RunController</name>
    <message>
        <source>Please add video files!</source>
        <translation>Bitte fügen Sie Dateien hinzu!</translation>
    </message>
    <message>
        <source>Please select at least one task to convert!</source>
        <translation>Bitte wählen Sie mindestens eine Aufgabe zum Umwandeln!</translation>
    </message>
    <message>
        <source>Merge is effective when two or more files are chosen!</source>
        <translation>Zusammenfügen wirkt erst, wenn zwei oder mehr Dateien gewählt sind!</translation>
    </message>
    <message>
        <source>%1   %2% has completed</source>
        <translation>%1   %2 % erledigt</translation>
    </message>
    <message>
        <source>%1 Task Completed / Total %2 Task(s)</source>
        <translation>%1 Aufgabe(n) fertig / insgesamt %2 Aufgabe(n)</translation>
    </message>
</context>
<context>
    <name>TaskList</name>
    <message>
        <source>Source file</source>
        <translation>Quelldatei</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Output format</source>
        <translation>Ausgabeformat</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source> Ready</source>
        <translation> Bereit</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failure</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
</context>
</TS>
