# F2 is assigned a combination (Ctrl, then C). Held: its presses are queued
# once; a repeat that comes while they still wait adds nothing; a repeat
# after they played presses them again (a repeat of held keys). The release
# releases every key it pressed, in order, each after the stored delay.
record:
	<record code="113" type="3" repeat="1" name="F2" group="Copy">
		<item code="17" state="0" delay="60" name="Ctrl" />
		<item code="67" state="0" delay="60" name="C" />
		<item code="17" state="1" delay="60" name="Ctrl" />
		<item code="67" state="1" delay="60" name="C" />
	</record>
type:
	f2 down
	wait 20
	f2 repeat
	wait 400
	f2 repeat
	wait 400
	f2 up
expect:
	leftctrl down
	+60..75 c down
	leftctrl repeat
	+60..75 c repeat
	leftctrl up
	+60..75 c up
