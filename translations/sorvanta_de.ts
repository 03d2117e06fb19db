<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
