<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TForm1</name>
    <message>
        <source>OpenGL недоступен: окно модели не может быть нарисовано</source>
        <extracomment>Error box text where OpenGL cannot be had: the view stays empty, the panel still works. The box adds a full stop at the end.</extracomment>
        <translation>OpenGL ist nicht verfügbar: Das Modellfenster kann nicht gezeichnet werden</translation>
    </message>
    <message>
        <source>Моделирование движения Quelmar - Designed by Dorvaine</source>
        <extracomment>Title of the main window, the 3-D view. &quot;Designed by Dorvaine&quot; is English in the Russian text as well.</extracomment>
        <translation>Quelmar-Bewegungssimulation - Designed by Dorvaine</translation>
    </message>
    <message>
        <source>О программе</source>
        <extracomment>Caption of the box that F1 shows.</extracomment>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>Разработчик: Dorvaine
Дата создания: Сентябрь 2004</source>
        <extracomment>The box that F1 shows: who wrote the program and when, on two lines.</extracomment>
        <translation>Entwickler: Dorvaine
Erstellt: September 2004</translation>
    </message>
</context>
<context>
    <name>TfrmAbout</name>
    <message>
        <source>О программе</source>
        <extracomment>Title of the about window.</extracomment>
        <translation>Über das Programm</translation>
    </message>
    <message>
        <source>Версия: %1</source>
        <extracomment>%1 is the version number, as 1.0.</extracomment>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>Разработчик: Dorvaine</source>
        <extracomment>The labels of the about window stand left of its picture and must end before it.</extracomment>
        <translation>Entwickler: Dorvaine</translation>
    </message>
    <message>
        <source>Дата создания: Сентябрь 2004</source>
        <extracomment>When the program was written.</extracomment>
        <translation>Erstellt: September 2004</translation>
    </message>
    <message>
        <source>e-mail: %1</source>
        <extracomment>%1 is the developer&apos;s e-mail address.</extracomment>
        <translation>E-Mail: %1</translation>
    </message>
    <message>
        <source>web: %1</source>
        <extracomment>%1 is the developer&apos;s web address.</extracomment>
        <translation>Web: %1</translation>
    </message>
    <message>
        <source>OK</source>
        <extracomment>Button: closes the about window.</extracomment>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <source>Настройки</source>
        <extracomment>Title of the control panel&apos;s window.</extracomment>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source> Плоскости </source>
        <extracomment>Group box caption, like the others with a blank at each end: the blanks part the caption from the frame line that runs through it.</extracomment>
        <translation> Ebenen </translation>
    </message>
    <message>
        <source>XY</source>
        <extracomment>Check box: the reference grid in the plane of these two axes. Axis names, here and on the five check boxes after it, usually stay as they are.</extracomment>
        <translation>XY</translation>
    </message>
    <message>
        <source>YZ</source>
        <translation>YZ</translation>
    </message>
    <message>
        <source>XZ</source>
        <translation>XZ</translation>
    </message>
    <message>
        <source> Оси </source>
        <extracomment>Group box caption, with a blank at each end.</extracomment>
        <translation> Achsen </translation>
    </message>
    <message>
        <source>X</source>
        <extracomment>Check box: the axis of this name, drawn through the origin.</extracomment>
        <translation>X</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Z</source>
        <translation>Z</translation>
    </message>
    <message>
        <source>Поле</source>
        <extracomment>Group box caption: the one written without blanks at its ends.</extracomment>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Отображать потенциалы</source>
        <extracomment>Check box: draws the potential as a red and blue colour map.</extracomment>
        <translation>Potentiale anzeigen</translation>
    </message>
    <message>
        <source> Вычисления </source>
        <extracomment>Group box caption, with a blank at each end; the box holds the start, pause and stop buttons of the simulation.</extracomment>
        <translation> Berechnung </translation>
    </message>
    <message>
        <source>Пуск!</source>
        <extracomment>Button: solves the field for the voltages and runs the simulation.</extracomment>
        <translation>Start!</translation>
    </message>
    <message>
        <source>Пауза</source>
        <extracomment>Button: halts the electrons where they are.</extracomment>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Стоп</source>
        <extracomment>Button: halts the simulation and removes every electron.</extracomment>
        <translation>Stopp</translation>
    </message>
    <message>
        <source> Напряжение </source>
        <extracomment>Group box caption, with a blank at each end: the electrode voltages.</extracomment>
        <translation> Spannung </translation>
    </message>
    <message>
        <source>На катоде</source>
        <extracomment>Label above the cathode&apos;s voltage field (the voltage &quot;at the cathode&quot;).</extracomment>
        <translation>Kathode</translation>
    </message>
    <message>
        <source>На аноде</source>
        <extracomment>Label above the anode&apos;s voltage field (the voltage &quot;at the anode&quot;).</extracomment>
        <translation>Anode</translation>
    </message>
    <message>
        <source> Вращение </source>
        <extracomment>Group box caption, with a blank at each end: the view&apos;s own rotation.</extracomment>
        <translation> Drehung </translation>
    </message>
    <message>
        <source>Вращать</source>
        <extracomment>Check box: turns the view about the vertical axis on its own.</extracomment>
        <translation>Drehen</translation>
    </message>
    <message>
        <source>О программе</source>
        <extracomment>Button: opens the about window.</extracomment>
        <translation>Über</translation>
    </message>
    <message>
        <source> Дистанция: %1 </source>
        <extracomment>Group box caption around the distance slider; %1 is the slider&apos;s position, 0 to 100. Keep the blank at each end, as on the other boxes.</extracomment>
        <translation> Abstand: %1 </translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value</source>
        <extracomment>Error box text for a voltage field that does not hold a number; %1 is the field&apos;s text. The box adds a full stop at the end.</extracomment>
        <translation>„%1“ ist keine gültige Gleitkommazahl</translation>
    </message>
</context>
<context>
    <name>quelmar::Application</name>
    <message>
        <source>Unknown exception</source>
        <extracomment>Error box text for a failure that carries no message of its own.</extracomment>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
</TS>
