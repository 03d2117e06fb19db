<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CAVConvertDlg</name>
    <message>
        <source>Current File Converting:</source>
        <translation>Aktuelle Datei:</translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation>Gesamtfortschritt:</translation>
    </message>
    <message>
        <source>Shut down computer when conversion completed</source>
        <translation>Computer nach der Umwandlung ausschalten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop converting</source>
        <translation>Umwandlung anhalten</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Wird angehalten …</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Wird umgewandelt …</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Go on converting</source>
        <translation>Umwandlung fortsetzen</translation>
    </message>
    <message>
        <source>Hold every file being converted</source>
        <translation>Alle laufenden Umwandlungen anhalten</translation>
    </message>
    <message>
        <source>Current file</source>
        <translation>Aktuelle Datei</translation>
    </message>
    <message>
        <source>Total progress</source>
        <translation>Gesamtfortschritt</translation>
    </message>
</context>
<context>
    <name>CAbout</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Support:</source>
        <translation>Hilfe:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Help page</source>
        <translation>Hilfeseite</translation>
    </message>
    <message>
        <source>Licences and credits</source>
        <translation>Lizenzen und Dank</translation>
    </message>
    <message>
        <source>Credits:</source>
        <translation>Dank:</translation>
    </message>
</context>
<context>
    <name>CClipDialog</name>
    <message>
        <source>Clip — %1</source>
        <translation>Ausschnitt — %1</translation>
    </message>
    <message>
        <source>&amp;Set Begin Time</source>
        <translation>&amp;Beginn setzen</translation>
    </message>
    <message>
        <source>Set Begin Time</source>
        <translation>Beginn setzen</translation>
    </message>
    <message>
        <source>&amp;Set End Time</source>
        <translation>&amp;Ende setzen</translation>
    </message>
    <message>
        <source>Set End Time</source>
        <translation>Ende setzen</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>Reset Time</source>
        <translation>Zeit zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Where the preview plays; move it to seek</source>
        <translation>Wo die Vorschau spielt; verschieben, um zu springen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Cut time</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>&amp;Add as new task</source>
        <translation>Als neue &amp;Aufgabe</translation>
    </message>
    <message>
        <source>Add the marked range as a new task of this file, below this one, and mark the next range</source>
        <translation>Den markierten Bereich als neue Aufgabe dieser Datei unter dieser hinzufügen und den nächsten Bereich markieren</translation>
    </message>
    <message>
        <source>&amp;Find silences</source>
        <translation>&amp;Stille finden</translation>
    </message>
    <message>
        <source>Find the silences of the marked range (below -50 dB for 2 s or more) in the waveform and propose a cut in each</source>
        <translation>Die Stillen des markierten Bereichs (unter -50 dB, 2 s oder länger) in der Wellenform finden und in jeder einen Schnitt vorschlagen</translation>
    </message>
    <message>
        <source>Add &amp;parts as tasks</source>
        <translation>&amp;Teile als Aufgaben</translation>
    </message>
    <message>
        <source>Add each part between the cuts as a new task of this file, leaving the silences out</source>
        <translation>Jeden Teil zwischen den Schnitten als neue Aufgabe dieser Datei hinzufügen, ohne die Stillen</translation>
    </message>
    <message>
        <source>No sound above the silence</source>
        <translation>Kein Klang über der Stille</translation>
    </message>
    <message>
        <source>No silence of 2 s or more: one part</source>
        <translation>Keine Stille von 2 s oder mehr: ein Teil</translation>
    </message>
    <message>
        <source>Cuts: %1, parts: %2</source>
        <translation>Schnitte: %1, Teile: %2</translation>
    </message>
    <message>
        <source>Parts added as tasks: %1</source>
        <translation>Als Aufgaben hinzugefügt: %1</translation>
    </message>
    <message>
        <source>Cuts at pauses of 2 s or more</source>
        <translation>Schnitte in Pausen ab 2 s</translation>
    </message>
</context>
<context>
    <name>CClipPictureArea</name>
    <message>
        <source>Reading the sound...</source>
        <translation>Der Ton wird gelesen …</translation>
    </message>
    <message>
        <source>Each dark band is a silence the parts leave out. Click one to select it, drag it to move the cut, press Delete or right-click it to drop the cut</source>
        <translation>Jedes dunkle Band ist eine Stille, die die Teile auslassen. Ein Klick wählt es aus, Ziehen verschiebt den Schnitt, Entf oder ein Rechtsklick entfernt ihn</translation>
    </message>
</context>
<context>
    <name>CFileInfomation</name>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>%1 LUFS, range %2 LU, peak %3 dBTP</source>
        <translation>%1 LUFS, Umfang %2 LU, Spitze %3 dBTP</translation>
    </message>
    <message>
        <source>Loudness:</source>
        <translation>Lautheit:</translation>
    </message>
    <message>
        <source>measuring...</source>
        <translation>wird gemessen …</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Dateiinformationen</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Media Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Samples:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>1 Channel Mono</source>
        <translation>1 Kanal Mono</translation>
    </message>
    <message>
        <source>2 Channel stereo</source>
        <translation>2 Kanäle Stereo</translation>
    </message>
    <message>
        <source>6 Channel stereo</source>
        <translation>6 Kanäle</translation>
    </message>
</context>
<context>
    <name>CLoudness</name>
    <message>
        <source>Loudness</source>
        <translation>Lautheit</translation>
    </message>
    <message>
        <source>The original sound is copied as it is, so it cannot be normalised.</source>
        <translation>Der Originalton wird unverändert kopiert und lässt sich daher nicht normalisieren.</translation>
    </message>
    <message>
        <source>ReplayGain tags:</source>
        <translation>ReplayGain-Tags:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Track gain</source>
        <translation>Titelpegel</translation>
    </message>
    <message>
        <source>Track and album gain (all checked files are one album)</source>
        <translation>Titel- und Albumpegel (alle angehakten Dateien sind ein Album)</translation>
    </message>
    <message>
        <source>Normalise to:</source>
        <translation>Normalisieren:</translation>
    </message>
    <message>
        <source>-16 LUFS (portable)</source>
        <translation>-16 LUFS (mobil)</translation>
    </message>
    <message>
        <source>-23 LUFS (broadcast)</source>
        <translation>-23 LUFS (Rundfunk)</translation>
    </message>
    <message>
        <source>Another value</source>
        <translation>Anderer Wert</translation>
    </message>
    <message>
        <source> LUFS</source>
        <translation> LUFS</translation>
    </message>
    <message>
        <source>Peaks stay at or below -1 dBTP; tags are written against -18 LUFS.</source>
        <translation>Spitzen bleiben bei höchstens -1 dBTP; die Tags beziehen sich auf -18 LUFS.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Target loudness</source>
        <translation>Ziellautheit</translation>
    </message>
</context>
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
    <message>
        <source>File:%1 is invalid! (%2)</source>
        <translation>Datei:%1 ist ungültig! (%2)</translation>
    </message>
    <message>
        <source>A conversion is running. Stop it and close Sorvanta?</source>
        <translation>Eine Umwandlung läuft. Anhalten und Sorvanta schließen?</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Start Converting</source>
        <translation>Umwandlung starten</translation>
    </message>
    <message>
        <source>Add File</source>
        <translation>Datei hinzufügen</translation>
    </message>
    <message>
        <source>Clip Video</source>
        <translation>Ausschnitt wählen</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Set output files</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Open output files</source>
        <translation>Ausgabeordner öffnen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Conversion Settings</source>
        <translation>Einstellungen der Umwandlung</translation>
    </message>
    <message>
        <source> Merge into a file</source>
        <translation> In eine Datei zusammenfügen</translation>
    </message>
    <message>
        <source>File Information</source>
        <translation>Dateiinformationen</translation>
    </message>
    <message>
        <source>Tasks</source>
        <translation>Aufgaben</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Kürzen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>File Info</source>
        <translation>Dateiinfo</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Zusammenfügen</translation>
    </message>
    <message>
        <source>audio converter</source>
        <translation>Audio-Umwandler</translation>
    </message>
    <message>
        <source>Drop audio or video files here</source>
        <translation>Audio- oder Videodateien hier ablegen</translation>
    </message>
    <message>
        <source>or click Add to choose them</source>
        <translation>oder mit Hinzufügen auswählen</translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation>Profil:</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Sorvanta...</source>
        <translation>Sorvanta …</translation>
    </message>
    <message>
        <source>File:%1 invalid!</source>
        <translation>Datei:%1 ungültig!</translation>
    </message>
    <message>
        <source>Clip...</source>
        <translation>Ausschnitt …</translation>
    </message>
    <message>
        <source>File Information...</source>
        <translation>Dateiinformationen …</translation>
    </message>
    <message>
        <source>Output rules</source>
        <translation>Ausgaberegeln</translation>
    </message>
    <message>
        <source>Add the media files of a folder</source>
        <translation>Die Mediendateien eines Ordners hinzufügen</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>Add Files...</source>
        <translation>Dateien hinzufügen …</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ordner hinzufügen …</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message>
        <source>1 file that is not audio was left out</source>
        <translation>1 Datei, die kein Audio ist, wurde ausgelassen</translation>
    </message>
    <message>
        <source>%1 files that are not audio were left out</source>
        <translation>%1 Dateien, die kein Audio sind, wurden ausgelassen</translation>
    </message>
    <message>
        <source>the sound as it is</source>
        <translation>der Ton, wie er ist</translation>
    </message>
    <message>
        <source>%1 kbps</source>
        <translation>%1 kbit/s</translation>
    </message>
    <message>
        <source>quality %1</source>
        <translation>Qualität %1</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>normalised to %1 LUFS</source>
        <translation>auf %1 LUFS normalisiert</translation>
    </message>
    <message>
        <source>ReplayGain tags</source>
        <translation>ReplayGain-Tags</translation>
    </message>
    <message>
        <source>the library&apos;s own, in its folders</source>
        <translation>die der Bibliothek, in ihren Ordnern</translation>
    </message>
    <message>
        <source>the pattern %1</source>
        <translation>das Muster %1</translation>
    </message>
    <message>
        <source>A sync is running. Stop it and close Sorvanta?</source>
        <translation>Ein Abgleich läuft. Anhalten und Sorvanta schließen?</translation>
    </message>
    <message>
        <source>Sync a Library...</source>
        <translation>Bibliothek abgleichen …</translation>
    </message>
    <message>
        <source>silence trimmed</source>
        <translation>Stille entfernt</translation>
    </message>
</context>
<context>
    <name>COutputRules</name>
    <message>
        <source>Output rules</source>
        <translation>Ausgaberegeln</translation>
    </message>
    <message>
        <source>Where:</source>
        <translation>Wohin:</translation>
    </message>
    <message>
        <source>In the output folder</source>
        <translation>Im Ausgabeordner</translation>
    </message>
    <message>
        <source>Next to each source file</source>
        <translation>Neben jeder Quelldatei</translation>
    </message>
    <message>
        <source>Under the output folder, the source folders mirrored</source>
        <translation>Im Ausgabeordner, die Quellordner gespiegelt</translation>
    </message>
    <message>
        <source>Mirror below:</source>
        <translation>Gespiegelt unter:</translation>
    </message>
    <message>
        <source>the dropped folder, or the common folder of the files</source>
        <translation>der abgelegte Ordner oder der gemeinsame Ordner der Dateien</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>The source file&apos;s name</source>
        <translation>Quelldateiname</translation>
    </message>
    <message>
        <source>A pattern of tags</source>
        <translation>Ein Muster aus Tags</translation>
    </message>
    <message>
        <source>Fields: {artist} {albumartist} {album} {title} {track} {track:02} {disc} {year} {genre} {filename} {part} (a part&apos;s number among the parts of its file); a &quot;/&quot; makes a subfolder.</source>
        <translation>Felder: {artist} {albumartist} {album} {title} {track} {track:02} {disc} {year} {genre} {filename} {part} (die Nummer eines Teils unter den Teilen seiner Datei); ein „/“ legt einen Unterordner an.</translation>
    </message>
    <message>
        <source>Missing tag:</source>
        <translation>Fehlender Tag:</translation>
    </message>
    <message>
        <source>Names Windows takes (USB sticks, phones)</source>
        <translation>Windows-taugliche Namen</translation>
    </message>
    <message>
        <source>Existing files:</source>
        <translation>Vorhanden:</translation>
    </message>
    <message>
        <source>Keep both: the new output is named name(0)</source>
        <translation>Beide behalten: die neue Datei heißt name(0)</translation>
    </message>
    <message>
        <source>Skip the task: convert only what is missing</source>
        <translation>Aufgabe überspringen: nur Fehlendes umwandeln</translation>
    </message>
    <message>
        <source>Preview of the next run:</source>
        <translation>Vorschau der nächsten Umwandlung:</translation>
    </message>
    <message>
        <source>Source file</source>
        <translation>Quelldatei</translation>
    </message>
    <message>
        <source>Output file</source>
        <translation>Ausgabedatei</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The name pattern is not usable: %1</source>
        <translation>Das Namensmuster ist nicht verwendbar: %1</translation>
    </message>
    <message>
        <source>Skipped: it exists</source>
        <translation>Übersprungen: vorhanden</translation>
    </message>
    <message>
        <source>The name exists: a new name</source>
        <translation>Name vorhanden: ein neuer Name</translation>
    </message>
    <message>
        <source>A task above has this name</source>
        <translation>Eine Aufgabe weiter oben hat diesen Namen</translation>
    </message>
    <message>
        <source>Name pattern</source>
        <translation>Namensmuster</translation>
    </message>
    <message>
        <source>Covers from the folder</source>
        <translation>Cover aus dem Ordner</translation>
    </message>
    <message>
        <source>A file without a picture of its own gets its folder&apos;s cover.jpg, folder.jpg or front.jpg (or .png)</source>
        <translation>Eine Datei ohne eigenes Bild erhält cover.jpg, folder.jpg oder front.jpg (oder .png) ihres Ordners</translation>
    </message>
    <message>
        <source>Merge: also write a cue sheet beside the merged file</source>
        <translation>Zusammenfügen: auch eine Cue-Datei daneben schreiben</translation>
    </message>
    <message>
        <source>A converted copy of a whole library, kept in step with it:</source>
        <translation>Eine umgewandelte Kopie einer ganzen Bibliothek, stets auf deren Stand:</translation>
    </message>
    <message>
        <source>Sync a Library...</source>
        <translation>Bibliothek abgleichen …</translation>
    </message>
    <message>
        <source>Takes these rules, as OK does, and opens the sync</source>
        <translation>Übernimmt diese Regeln wie OK und öffnet den Abgleich</translation>
    </message>
</context>
<context>
    <name>CPageViewer</name>
    <message>
        <source>Sorvanta Help</source>
        <translation>Sorvanta-Hilfe</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>CPreviewPanel</name>
    <message>
        <source>Playing time</source>
        <translation>Spielzeit</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 / %2</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Check Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Where the preview plays; move it to seek</source>
        <translation>Wo die Vorschau spielt; verschieben, um zu springen</translation>
    </message>
    <message>
        <source>The preview&apos;s volume</source>
        <translation>Lautstärke der Vorschau</translation>
    </message>
</context>
<context>
    <name>CRunSummary</name>
    <message>
        <source>These files could not be converted:</source>
        <translation>Diese Dateien konnten nicht umgewandelt werden:</translation>
    </message>
    <message>
        <source>Open output folder</source>
        <translation>Ausgabeordner öffnen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>These sources are damaged; what could be decoded was kept:</source>
        <translation>Diese Quellen sind beschädigt; was sich decodieren ließ, wurde behalten:</translation>
    </message>
</context>
<context>
    <name>CSettings</name>
    <message>
        <source>Loudness...</source>
        <translation>Lautheit …</translation>
    </message>
    <message>
        <source>Same as source</source>
        <translation>Wie die Quelle</translation>
    </message>
    <message>
        <source>1 Channel Mono</source>
        <translation>1 Kanal Mono</translation>
    </message>
    <message>
        <source>2 Channel Stereo</source>
        <translation>2 Kanäle Stereo</translation>
    </message>
    <message>
        <source>5.1 Channel</source>
        <translation>5.1 Kanäle</translation>
    </message>
    <message>
        <source>FLAC as source</source>
        <translation>FLAC wie die Quelle</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Default setting</source>
        <translation>Standardeinstellung</translation>
    </message>
    <message>
        <source>Format Preset:</source>
        <translation>Formatvorgabe:</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Encoder:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>How many files are converted at the same time; 1 converts them one after another. Automatic: the cores the program may run on, a quarter more and one</source>
        <translation>Wie viele Dateien gleichzeitig umgewandelt werden; 1 wandelt sie nacheinander um. Automatisch: die Kerne, auf denen das Programm laufen darf, ein Viertel mehr und eine</translation>
    </message>
    <message>
        <source>Files at once:</source>
        <translation>Dateien zugleich:</translation>
    </message>
    <message>
        <source>Trim silence at the start and end</source>
        <translation>Stille am Anfang und Ende abschneiden</translation>
    </message>
    <message>
        <source>Leave out the silence (below -50 dB) before the sound of each task begins and after it ends, in Convert and Merge</source>
        <translation>Die Stille (unter -50 dB) vor dem Klang jeder Aufgabe und nach seinem Ende weglassen, beim Umwandeln und Zusammenfügen</translation>
    </message>
    <message>
        <source>Cue sheets: sound before track 1 as track 0</source>
        <translation>Cue-Sheets: Klang vor Titel 1 als Titel 0</translation>
    </message>
    <message>
        <source>A hidden track (sound before the first track of a cue sheet, longer than a second) is added as track 0; otherwise it is left out. For sheets added from now on</source>
        <translation>Ein versteckter Titel (Klang vor dem ersten Titel eines Cue-Sheets, länger als eine Sekunde) wird als Titel 0 hinzugefügt, sonst weggelassen. Für Cue-Sheets, die ab jetzt hinzukommen</translation>
    </message>
</context>
<context>
    <name>CSyncDialog</name>
    <message>
        <source>Sync a library</source>
        <translation>Bibliothek abgleichen</translation>
    </message>
    <message>
        <source>Library:</source>
        <translation>Bibliothek:</translation>
    </message>
    <message>
        <source>the folder of your music</source>
        <translation>der Ordner Ihrer Musik</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>Choose the library folder</source>
        <translation>Den Ordner der Bibliothek wählen</translation>
    </message>
    <message>
        <source>the folder on the player, phone or card</source>
        <translation>der Ordner auf dem Player, Telefon oder der Karte</translation>
    </message>
    <message>
        <source>Choose the folder of the copy</source>
        <translation>Den Ordner der Kopie wählen</translation>
    </message>
    <message>
        <source>Profile:</source>
        <translation>Profil:</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>The profile and the settings of the main window</source>
        <translation>Das Profil und die Einstellungen des Hauptfensters</translation>
    </message>
    <message>
        <source>Names:</source>
        <translation>Namen:</translation>
    </message>
    <message>
        <source>Set in Output rules</source>
        <translation>Festgelegt in den Ausgaberegeln</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>Delete the outputs whose source is gone</source>
        <translation>Ausgaben löschen, deren Quelle fehlt</translation>
    </message>
    <message>
        <source>Only files the sync wrote and nobody changed since are deleted, and the folders they leave empty</source>
        <translation>Gelöscht werden nur Dateien, die der Abgleich schrieb und die seither niemand geändert hat, und die Ordner, die dadurch leer werden</translation>
    </message>
    <message>
        <source>Copy each folder&apos;s cover picture beside the outputs</source>
        <translation>Das Coverbild jedes Ordners neben die Ausgaben kopieren</translation>
    </message>
    <message>
        <source>cover.jpg, folder.jpg, front.jpg (or .png)</source>
        <translation>cover.jpg, folder.jpg, front.jpg (oder .png)</translation>
    </message>
    <message>
        <source>Copy the playlists (.m3u, .m3u8), their entries renamed</source>
        <translation>Wiedergabelisten (.m3u, .m3u8) kopieren, Einträge umbenannt</translation>
    </message>
    <message>
        <source>Card-safe names (FAT and exFAT memory cards, USB sticks)</source>
        <translation>Kartentaugliche Namen (FAT- und exFAT-Karten, USB-Sticks)</translation>
    </message>
    <message>
        <source>Characters such cards refuse, like : ? * &quot; &lt; &gt; |, are replaced</source>
        <translation>Zeichen, die solche Karten ablehnen, etwa : ? * &quot; &lt; &gt; |, werden ersetzt</translation>
    </message>
    <message>
        <source>Copy as they are:</source>
        <translation>Unverändert kopieren:</translation>
    </message>
    <message>
        <source>Files the player plays already are copied, not converted</source>
        <translation>Dateien, die der Player schon abspielt, werden kopiert, nicht umgewandelt</translation>
    </message>
    <message>
        <source>Extensions copied as they are</source>
        <translation>Unverändert kopierte Endungen</translation>
    </message>
    <message>
        <source>What the sync will do:</source>
        <translation>Was der Abgleich tun wird:</translation>
    </message>
    <message>
        <source>up to date</source>
        <translation>aktuell</translation>
    </message>
    <message>
        <source>left alone</source>
        <translation>unberührt</translation>
    </message>
    <message>
        <source>Sources without an output in the copy yet</source>
        <translation>Quellen, die in der Kopie noch keine Ausgabe haben</translation>
    </message>
    <message>
        <source>Sources, or settings, changed since their output was made: converted again, the old output replaced once the new one is whole</source>
        <translation>Quellen oder Einstellungen, die sich seit der Ausgabe geändert haben: neu umgewandelt, die alte Ausgabe erst ersetzt, wenn die neue vollständig ist</translation>
    </message>
    <message>
        <source>Files copied as they are, cover pictures and playlists</source>
        <translation>Unverändert kopierte Dateien, Coverbilder und Wiedergabelisten</translation>
    </message>
    <message>
        <source>Outputs whose source is gone</source>
        <translation>Ausgaben, deren Quelle fehlt</translation>
    </message>
    <message>
        <source>Outputs made from their source as it is now, with these settings</source>
        <translation>Ausgaben, die aus ihrer Quelle, wie sie jetzt ist, mit diesen Einstellungen gemacht wurden</translation>
    </message>
    <message>
        <source>Files in the copy the sync did not write, or that changed since: never touched</source>
        <translation>Dateien in der Kopie, die der Abgleich nicht schrieb oder die sich seither geändert haben: nie angerührt</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Carry out the sync shown above</source>
        <translation>Den oben gezeigten Abgleich ausführen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Choose the library folder:</source>
        <translation>Den Ordner der Bibliothek wählen:</translation>
    </message>
    <message>
        <source>Choose the folder of the copy:</source>
        <translation>Den Ordner der Kopie wählen:</translation>
    </message>
    <message>
        <source>Choose the library folder and the folder of its copy.</source>
        <translation>Wählen Sie den Ordner der Bibliothek und den Ordner ihrer Kopie.</translation>
    </message>
    <message>
        <source>The library folder %1 does not exist.</source>
        <translation>Der Ordner der Bibliothek %1 existiert nicht.</translation>
    </message>
    <message>
        <source>Choose the folder of the copy.</source>
        <translation>Wählen Sie den Ordner der Kopie.</translation>
    </message>
    <message>
        <source>The copy&apos;s folder %1 is a file.</source>
        <translation>Der Ordner der Kopie %1 ist eine Datei.</translation>
    </message>
    <message>
        <source>The copy and the library must not lie in each other.</source>
        <translation>Kopie und Bibliothek dürfen nicht ineinander liegen.</translation>
    </message>
    <message>
        <source>Scanning the library...</source>
        <translation>Die Bibliothek wird durchsucht …</translation>
    </message>
    <message numerus="yes">
        <source>Scanning the library: %n file(s) seen...</source>
        <translation>
            <numerusform>Die Bibliothek wird durchsucht: %n Datei gesehen …</numerusform>
            <numerusform>Die Bibliothek wird durchsucht: %n Dateien gesehen …</numerusform>
        </translation>
    </message>
    <message>
        <source>The sync can not begin: %1</source>
        <translation>Der Abgleich kann nicht beginnen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the library: the copy is up to date.</source>
        <translation>
            <numerusform>%n Datei in der Bibliothek: Die Kopie ist aktuell.</numerusform>
            <numerusform>%n Dateien in der Bibliothek: Die Kopie ist aktuell.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the library: Start makes the copy match it.</source>
        <translation>
            <numerusform>%n Datei in der Bibliothek: Starten bringt die Kopie auf ihren Stand.</numerusform>
            <numerusform>%n Dateien in der Bibliothek: Starten bringt die Kopie auf ihren Stand.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n output(s) whose source is gone stay, as deleting is off.</source>
        <translation>
            <numerusform>%n Ausgabe, deren Quelle fehlt, bleibt, da Löschen aus ist.</numerusform>
            <numerusform>%n Ausgaben, deren Quelle fehlt, bleiben, da Löschen aus ist.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) in the way are left alone: the sync did not write them, or they changed since.</source>
        <translation>
            <numerusform>%n Datei im Weg bleibt unberührt: Der Abgleich schrieb sie nicht, oder sie hat sich seither geändert.</numerusform>
            <numerusform>%n Dateien im Weg bleiben unberührt: Der Abgleich schrieb sie nicht, oder sie haben sich seither geändert.</numerusform>
        </translation>
    </message>
    <message>
        <source>Syncing...</source>
        <translation>Abgleich läuft …</translation>
    </message>
    <message>
        <source>Copy to:</source>
        <translation>Kopie in:</translation>
    </message>
    <message>
        <source>to convert</source>
        <translation>umwandeln</translation>
    </message>
    <message>
        <source>to replace</source>
        <translation>ersetzen</translation>
    </message>
    <message>
        <source>to copy</source>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>to delete</source>
        <translation>löschen</translation>
    </message>
    <message>
        <source>Scan again</source>
        <translation>Erneut prüfen</translation>
    </message>
    <message>
        <source>Look at the library and the copy again, after they changed</source>
        <translation>Bibliothek und Kopie erneut ansehen, nachdem sie sich geändert haben</translation>
    </message>
</context>
<context>
    <name>CueSheet</name>
    <message>
        <source>the cue sheet cannot be read</source>
        <translation>das Cue-Sheet kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>not a cue sheet with audio tracks</source>
        <translation>kein Cue-Sheet mit Audiotiteln</translation>
    </message>
    <message>
        <source>its file %1 is missing</source>
        <translation>seine Datei %1 fehlt</translation>
    </message>
</context>
<context>
    <name>DesktopOpener</name>
    <message>
        <source>The folder %1 could not be opened: this desktop has no program set to open folders.</source>
        <translation>Der Ordner %1 konnte nicht geöffnet werden: Auf diesem Desktop ist kein Programm zum Öffnen von Ordnern eingerichtet.</translation>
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
        <source>its length is unknown</source>
        <translation>ihre Länge ist unbekannt</translation>
    </message>
    <message>
        <source>not a media file FFmpeg can read</source>
        <translation>keine Mediendatei, die FFmpeg lesen kann</translation>
    </message>
    <message>
        <source>no audio could be decoded</source>
        <translation>es konnte kein Ton dekodiert werden</translation>
    </message>
    <message>
        <source>the output codec is not one Sorvanta writes</source>
        <translation>Sorvanta schreibt diesen Ausgabecodec nicht</translation>
    </message>
    <message>
        <source>its codec, %1, has no place in a Matroska file, where a copy of it goes: convert it instead</source>
        <translation>ihr Codec, %1, hat in einer Matroska-Datei, in die eine Kopie davon ginge, keinen Platz: bitte stattdessen umwandeln</translation>
    </message>
    <message>
        <source>its sound starts anew midway (as a chained Ogg file does), so it cannot be copied as one stream: convert it instead</source>
        <translation>ihr Ton beginnt mittendrin neu (wie in einer verketteten Ogg-Datei) und lässt sich daher nicht als ein Strom kopieren: bitte stattdessen umwandeln</translation>
    </message>
    <message>
        <source>its tags could not be written</source>
        <translation>ihre Tags konnten nicht geschrieben werden</translation>
    </message>
    <message>
        <source>its sound differs from the first input&apos;s in codec, codec settings, sample format, rate or channels: the original sound of both cannot be merged without re-encoding</source>
        <translation>ihr Ton unterscheidet sich von dem der ersten Eingabe in Codec, Codec-Einstellungen, Sampleformat, Rate oder Kanälen: der Originalton beider lässt sich nicht ohne Neukodierung zusammenfügen</translation>
    </message>
    <message>
        <source>not merged: another input&apos;s sound differs from the first&apos;s</source>
        <translation>nicht zusammengefügt: der Ton einer anderen Eingabe unterscheidet sich von dem der ersten</translation>
    </message>
    <message>
        <source>a picture too large for this format was left out</source>
        <translation>ein Bild, zu groß für dieses Format, wurde weggelassen</translation>
    </message>
    <message>
        <source>not audio</source>
        <translation>kein Audio</translation>
    </message>
    <message>
        <source>the cue sheet could not be written</source>
        <translation>die Cue-Datei konnte nicht geschrieben werden</translation>
    </message>
</context>
<context>
    <name>MediaFiles</name>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>All audio files</source>
        <translation>Alle Audiodateien</translation>
    </message>
    <message>
        <source>Advanced Audio Coding files(*.aac)</source>
        <translation>Advanced-Audio-Coding-Dateien(*.aac)</translation>
    </message>
    <message>
        <source>Advanced Interchange File Format(*.aiff)</source>
        <translation>Advanced Interchange File Format(*.aiff)</translation>
    </message>
    <message>
        <source>Audio Code 3 files(*.ac3)</source>
        <translation>Audio-Code-3-Dateien(*.ac3)</translation>
    </message>
    <message>
        <source>Monkey&apos;s Audio Files(*.ape;*.cue)</source>
        <translation>Monkey&apos;s-Audio-Dateien(*.ape;*.cue)</translation>
    </message>
    <message>
        <source>Sun AU Format(*.au)</source>
        <translation>Sun-AU-Format(*.au)</translation>
    </message>
    <message>
        <source>Free Lossless Audio Codec(*.flac)</source>
        <translation>Free Lossless Audio Codec(*.flac)</translation>
    </message>
    <message>
        <source>MP3 files(*.mp3)</source>
        <translation>MP3-Dateien(*.mp3)</translation>
    </message>
    <message>
        <source>Ogg Vorbis Audio Files(*.ogg)</source>
        <translation>Ogg-Vorbis-Audiodateien(*.ogg)</translation>
    </message>
    <message>
        <source>Real Audio Files(*.ra;*.ram)</source>
        <translation>Real-Audio-Dateien(*.ra;*.ram)</translation>
    </message>
    <message>
        <source>WAV Audio Files(*.wav)</source>
        <translation>WAV-Audiodateien(*.wav)</translation>
    </message>
    <message>
        <source>Windows Media Audio Files(*.wma)</source>
        <translation>Windows-Media-Audio-Dateien(*.wma)</translation>
    </message>
    <message>
        <source>CD Audio(*.cda)</source>
        <translation>Audio-CD(*.cda)</translation>
    </message>
    <message>
        <source>MPEG-4 Audio(*.m4a)</source>
        <translation>MPEG-4-Audio(*.m4a)</translation>
    </message>
    <message>
        <source>All media files</source>
        <translation>Alle Mediendateien</translation>
    </message>
    <message>
        <source>Flash files (*.flv)</source>
        <translation>Flash-Dateien (*.flv)</translation>
    </message>
    <message>
        <source>Real Media Files(*.rm;*.rmvb)</source>
        <translation>Real-Media-Dateien(*.rm;*.rmvb)</translation>
    </message>
    <message>
        <source>QuickTime files(*.mov;*.qt)</source>
        <translation>QuickTime-Dateien(*.mov;*.qt)</translation>
    </message>
    <message>
        <source>AVI files(*.avi)</source>
        <translation>AVI-Dateien(*.avi)</translation>
    </message>
    <message>
        <source>MPEG files(*.mpg;*.mpeg)</source>
        <translation>MPEG-Dateien(*.mpg;*.mpeg)</translation>
    </message>
    <message>
        <source>Unprotected VOB files(*.vob)</source>
        <translation>Ungeschützte VOB-Dateien(*.vob)</translation>
    </message>
    <message>
        <source>VCD files(*.dat)</source>
        <translation>VCD-Dateien(*.dat)</translation>
    </message>
    <message>
        <source>Matroska Video files(*.mkv)</source>
        <translation>Matroska-Videodateien(*.mkv)</translation>
    </message>
    <message>
        <source>MP4 files(*.mp4;*.m4v)</source>
        <translation>MP4-Dateien(*.mp4;*.m4v)</translation>
    </message>
    <message>
        <source>3GP files(*.3gp;*.3g2;*.3gpp)</source>
        <translation>3GP-Dateien(*.3gp;*.3g2;*.3gpp)</translation>
    </message>
    <message>
        <source>Windows Media files(*.asf;*.wmv)</source>
        <translation>Windows-Media-Dateien(*.asf;*.wmv)</translation>
    </message>
    <message>
        <source>MOD files(*.mod)</source>
        <translation>MOD-Dateien(*.mod)</translation>
    </message>
    <message>
        <source>TOD files(*.tod)</source>
        <translation>TOD-Dateien(*.tod)</translation>
    </message>
    <message>
        <source>High-Definition files(*.mts;*.ts;*.m2t)</source>
        <translation>High-Definition-Dateien(*.mts;*.ts;*.m2t)</translation>
    </message>
    <message>
        <source>Digital Video files(*.dv)</source>
        <translation>Digital-Video-Dateien(*.dv)</translation>
    </message>
    <message>
        <source>NUT files(*.nut)</source>
        <translation>NUT-Dateien(*.nut)</translation>
    </message>
    <message>
        <source>Raw H.264 video files(*.h264)</source>
        <translation>Rohe H.264-Videodateien(*.h264)</translation>
    </message>
    <message>
        <source>Nullsoft Stream Video(*.nsv)</source>
        <translation>Nullsoft Stream Video(*.nsv)</translation>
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
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Der Ordner %1 existiert nicht.</translation>
    </message>
</context>
<context>
    <name>OutputProfile</name>
    <message>
        <source>MP3 - MPEG Layer-3 Audio(*.MP3)</source>
        <translation>MP3 - MPEG Layer-3 Audio(*.MP3)</translation>
    </message>
    <message>
        <source>WMA -Windows Media Audio(*.wma)</source>
        <translation>WMA - Windows Media Audio(*.wma)</translation>
    </message>
    <message>
        <source>AAC - Advanced Audio Coding(*.m4a)</source>
        <translation>AAC - Advanced Audio Coding(*.m4a)</translation>
    </message>
    <message>
        <source>Opus - Opus Audio(*.opus)</source>
        <translation>Opus - Opus Audio(*.opus)</translation>
    </message>
    <message>
        <source>OGG - Ogg Vorbis Audio(*.ogg)</source>
        <translation>OGG - Ogg Vorbis Audio(*.ogg)</translation>
    </message>
    <message>
        <source>FLAC - Free Lossless Audio Codec(*.flac)</source>
        <translation>FLAC - Free Lossless Audio Codec(*.flac)</translation>
    </message>
    <message>
        <source>WAV - Waveform Audio, PCM(*.wav)</source>
        <translation>WAV - Waveform-Audio, PCM(*.wav)</translation>
    </message>
    <message>
        <source>Original sound, no re-encoding (a clip is cut at whole packets)</source>
        <translation>Originalton, ohne Neukodierung (ein Ausschnitt endet an ganzen Paketen)</translation>
    </message>
</context>
<context>
    <name>PowerOffCountdown</name>
    <message>
        <source>The computer will power off in %1 seconds.</source>
        <translation>Der Computer schaltet sich in %1 Sekunden aus.</translation>
    </message>
</context>
<context>
    <name>PreviewTransport</name>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
</context>
<context>
    <name>ProgramOptions</name>
    <message>
        <source>Usage: sorvanta [FILE...]
Converts the sound of audio and video files to MP3, WMA, AAC, Opus, Ogg Vorbis, FLAC or WAV. Each FILE is added to the task list.

Options:
  -h, --help     show this text
  -v, --version  show the version
</source>
        <translation>Aufruf: sorvanta [DATEI...]
Wandelt den Ton von Audio- und Videodateien in MP3, WMA, AAC, Opus, Ogg Vorbis, FLAC oder WAV um. Jede DATEI wird in die Aufgabenliste aufgenommen.

Optionen:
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
        <source>Measuring loudness   %1%</source>
        <translation>Lautheit wird gemessen   %1 %</translation>
    </message>
    <message>
        <source>%1   %2% has completed</source>
        <translation>%1   %2 % erledigt</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source> Ready</source>
        <translation> Bereit</translation>
    </message>
    <message>
        <source>%1% — Sorvanta</source>
        <translation>%1 % — Sorvanta</translation>
    </message>
    <message numerus="yes">
        <source>%1% done, %2 of %n task(s) completed</source>
        <translation>
            <numerusform>%1 % erledigt, %2 von %n Aufgabe fertig</numerusform>
            <numerusform>%1 % erledigt, %2 von %n Aufgaben fertig</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: stopped, the part converted so far is kept as %2</source>
        <translation>%1: angehalten, der bisher umgewandelte Teil bleibt als %2 erhalten</translation>
    </message>
    <message>
        <source>The part converted so far is kept as %1</source>
        <translation>Der bisher umgewandelte Teil bleibt als %1 erhalten</translation>
    </message>
    <message>
        <source>Damaged source: %1 s decoded</source>
        <translation>Beschädigte Quelle: %1 s decodiert</translation>
    </message>
    <message>
        <source>Damaged source: %1 s of %2 s decoded</source>
        <translation>Beschädigte Quelle: %1 s von %2 s decodiert</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>%1 in %2.</source>
        <translation>%1 in %2.</translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation>Umwandlung angehalten</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Umwandlung beendet</translation>
    </message>
    <message numerus="yes">
        <source>%n completed</source>
        <translation>
            <numerusform>%n fertig</numerusform>
            <numerusform>%n fertig</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n angehalten</numerusform>
            <numerusform>%n angehalten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n skipped</source>
        <translation>
            <numerusform>%n übersprungen</numerusform>
            <numerusform>%n übersprungen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n completed (%1 with a warning)</source>
        <translation>
            <numerusform>%n fertig (%1 mit Warnung)</numerusform>
            <numerusform>%n fertig (%1 mit Warnung)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RunTimeTexts</name>
    <message>
        <source>a few seconds left</source>
        <translation>noch wenige Sekunden</translation>
    </message>
    <message>
        <source>about %1 s left</source>
        <translation>noch etwa %1 s</translation>
    </message>
    <message>
        <source>about %1 min left</source>
        <translation>noch etwa %1 min</translation>
    </message>
    <message>
        <source>about %1 h %2 min left</source>
        <translation>noch etwa %1 h %2 min</translation>
    </message>
    <message>
        <source>Paused, %1 elapsed</source>
        <translation>Pausiert, %1 vergangen</translation>
    </message>
    <message>
        <source>%1 elapsed, %2</source>
        <translation>%1 vergangen, %2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min %2 s</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1 elapsed, estimating...</source>
        <translation>%1 vergangen, wird geschätzt …</translation>
    </message>
</context>
<context>
    <name>SyncController</name>
    <message>
        <source>Copying covers, playlists and files as they are...</source>
        <translation>Cover, Wiedergabelisten und unveränderte Dateien werden kopiert …</translation>
    </message>
    <message>
        <source>Finishing the copy...</source>
        <translation>Die Kopie wird abgeschlossen …</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Sync stopped</source>
        <translation>Abgleich angehalten</translation>
    </message>
    <message>
        <source>Sync finished</source>
        <translation>Abgleich beendet</translation>
    </message>
</context>
<context>
    <name>SyncReason</name>
    <message>
        <source>changed since the sync wrote it</source>
        <translation>seit dem Abgleich geändert</translation>
    </message>
    <message>
        <source>another output of the sync is in the way</source>
        <translation>eine andere Ausgabe des Abgleichs ist im Weg</translation>
    </message>
    <message>
        <source>a file the sync did not write is in the way</source>
        <translation>eine Datei, die der Abgleich nicht schrieb, ist im Weg</translation>
    </message>
    <message>
        <source>cannot read the playlist</source>
        <translation>die Wiedergabeliste ist nicht lesbar</translation>
    </message>
</context>
<context>
    <name>SyncSummary</name>
    <message numerus="yes">
        <source>%n converted</source>
        <translation>
            <numerusform>%n umgewandelt</numerusform>
            <numerusform>%n umgewandelt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n replaced</source>
        <translation>
            <numerusform>%n ersetzt</numerusform>
            <numerusform>%n ersetzt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copied</source>
        <translation>
            <numerusform>%n kopiert</numerusform>
            <numerusform>%n kopiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n deleted</source>
        <translation>
            <numerusform>%n gelöscht</numerusform>
            <numerusform>%n gelöscht</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n left alone</source>
        <translation>
            <numerusform>%n unberührt</numerusform>
            <numerusform>%n unberührt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not done</source>
        <translation>
            <numerusform>%n nicht erledigt</numerusform>
            <numerusform>%n nicht erledigt</numerusform>
        </translation>
    </message>
    <message>
        <source>nothing changed</source>
        <translation>nichts geändert</translation>
    </message>
    <message>
        <source>Sync: %1 in %2.</source>
        <translation>Abgleich: %1 in %2.</translation>
    </message>
    <message>
        <source>The sync could not go on: %1</source>
        <translation>Der Abgleich konnte nicht weitergehen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n angehalten</numerusform>
            <numerusform>%n angehalten</numerusform>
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
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Converting %1%</source>
        <translation>Wird umgewandelt %1 %</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>%1, track %2</source>
        <translation>%1, Titel %2</translation>
    </message>
</context>
</TS>
